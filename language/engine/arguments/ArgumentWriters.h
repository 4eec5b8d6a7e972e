// Writing into what a command's argument designates (a variable or one of its elements,
// a field, a parameter, or a value cell the command may overwrite), and the system
// variables OK and Document. A writer whose argument designates nothing assignable raises
// syntax error 45; a refused write is reported with the writer's kind. Each returns
// whether the value was stored.
#pragma once

#include <vector>

#include "language/engine/arguments/ArgumentAccess.h"

namespace vkit {
class VFile;
class VPicture;
}  // namespace vkit

namespace q7 {

bool SetLongParam(runtimeq7Link* link, sLONG n, sLONG value);
bool SetBoolParam(runtimeq7Link* link, sLONG n, bool value);
bool SetTimeParam(runtimeq7Link* link, sLONG n, sLONG seconds);
bool SetDateParam(runtimeq7Link* link, sLONG n, const datum& value);
bool SetRealParam(runtimeq7Link* link, sLONG n, Real value);
bool SetStringParam(runtimeq7Link* link, sLONG n, const vkit::VString& text);
bool SetMacPStringParam(runtimeq7Link* link, sLONG n, const uint8_t* pascalText);
bool SetTextParamFromMacBytes(runtimeq7Link* link, sLONG n, const void* bytes, sLONG length);
// The BLOB takes the block (freed when the write fails).
bool SetBlobParam(runtimeq7Link* link, sLONG n, char** block);
bool SetBlobParam(runtimeq7Link* link, sLONG n, const void* bytes, sLONG length);
bool SetVPictureParam(runtimeq7Link* link, sLONG n, const vkit::VPicture& picture);
bool SetPointerParam(runtimeq7Link* link, sLONG n, const VQ7Pointer* pointer);

// The array variable of argument n becomes a 32-bit integer array of the list's values
// (elements 1 to count); errors are reported with kind 16 and action 62.
bool SetParam_ArrayLong(runtimeq7Link* link, sLONG n, const std::vector<sLONG>& values);

// The system variables of the call's language context.
void SetOKVariable(runtimeq7Link* link, bool ok);
void SetDocumentVariable(runtimeq7Link* link, const vkit::VString& path);
// The file's native full path, or the empty text without file.
void SetDocumentVariable(runtimeq7Link* link, const vkit::VFile* file);

}  // namespace q7
