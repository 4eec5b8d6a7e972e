// Error codes: a 64-bit value, the component's four-character signature in the high
// 32 bits and the error number in the low 32 bits. VE_OK (0) means no error.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

using VError = uint64_t;

constexpr VError VE_OK = 0;
constexpr OsType kCOMPONENT_VKIT = FourCC("vkit");

constexpr VError MAKE_VERROR(OsType component, sLONG number) {
  return (VError(component) << 32) | VError(uLONG(number));
}
constexpr OsType COMPONENT_FROM_VERROR(VError err) { return OsType(err >> 32); }
constexpr sLONG ERRCODE_FROM_VERROR(VError err) { return sLONG(uLONG(err & 0xFFFFFFFFu)); }
constexpr VError VKIT_ERROR(sLONG number) { return MAKE_VERROR(kCOMPONENT_VKIT, number); }

// Errors of the toolbox itself ('vkit').
constexpr VError VE_UNKNOWN_ERROR = VKIT_ERROR(1);
constexpr VError VE_MEMORY_FULL = VKIT_ERROR(4);
constexpr VError VE_INVALID_PARAMETER = VKIT_ERROR(5);
constexpr VError VE_UNIMPLEMENTED = VKIT_ERROR(6);
constexpr VError VE_USER_ABORT = VKIT_ERROR(7);
constexpr VError VE_STREAM_EOF = VKIT_ERROR(300);
constexpr VError VE_STREAM_NOT_OPENED = VKIT_ERROR(301);
constexpr VError VE_STREAM_CANNOT_READ = VKIT_ERROR(302);
constexpr VError VE_STREAM_CANNOT_WRITE = VKIT_ERROR(303);
constexpr VError VE_STREAM_BAD_SIGNATURE = VKIT_ERROR(304);
constexpr VError VE_STREAM_BAD_DATA = VKIT_ERROR(305);
constexpr VError VE_STREAM_TOO_LARGE = VKIT_ERROR(306);
constexpr VError VE_STRING_BAD_UTF8 = VKIT_ERROR(350);
constexpr VError VE_STRING_CONVERSION = VKIT_ERROR(351);
constexpr VError VE_UNKNOWN_CHARSET = VKIT_ERROR(352);
constexpr VError VE_FILE_NOT_FOUND = VKIT_ERROR(401);
constexpr VError VE_FOLDER_NOT_FOUND = VKIT_ERROR(402);
constexpr VError VE_FILE_CANNOT_OPEN = VKIT_ERROR(403);
constexpr VError VE_FILE_CANNOT_CREATE = VKIT_ERROR(404);
constexpr VError VE_FILE_CANNOT_DELETE = VKIT_ERROR(405);
constexpr VError VE_FILE_CANNOT_READ = VKIT_ERROR(406);
constexpr VError VE_FILE_CANNOT_WRITE = VKIT_ERROR(407);
constexpr VError VE_FILE_CANNOT_RENAME = VKIT_ERROR(408);
constexpr VError VE_FOLDER_CANNOT_CREATE = VKIT_ERROR(409);
constexpr VError VE_FILE_BAD_NAME = VKIT_ERROR(410);
constexpr VError VE_FILE_ALREADY_EXISTS = VKIT_ERROR(411);
constexpr VError VE_FILE_CANNOT_RESOLVE_ALIAS = VKIT_ERROR(611);
constexpr VError VE_FILE_ALIAS_TO_MISSING = VKIT_ERROR(617);
constexpr VError VE_NOT_AVAILABLE = VKIT_ERROR(650);  // asked for something that is not there (a folder, a database path)
constexpr VError VE_JSON_PARSE = VKIT_ERROR(1300);
constexpr VError VE_JSON_TOO_DEEP = VKIT_ERROR(1301);
constexpr VError VE_JSON_CYCLE = VKIT_ERROR(1302);   // an object or array that contains itself
constexpr VError VE_JSON_NO_TEXT = VKIT_ERROR(911);  // a value that has no JSON text
constexpr VError VE_XML_PARSE = VKIT_ERROR(1310);
constexpr VError VE_COMMAND_LINE = VKIT_ERROR(1320);

}  // namespace vkit
