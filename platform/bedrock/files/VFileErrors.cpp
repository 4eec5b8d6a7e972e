#include "platform/bedrock/files/VFileErrors.h"

#include <cerrno>
#include <cstring>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFilePath.h"

namespace vkit {

VError ThrowFileError(VError code, const VFilePath& path, int systemError) {
  if (code == VE_OK) return VE_OK;
  auto* error = new VErrorBase(code, systemError);
  VString text = path.GetPath();  // decoded from UTF-8 on the way in: never raw bytes
  error->SetParameter(VString("path"), text);
  error->SetParameter(VString("p1"), text);
  if (systemError != 0) {
    char buffer[256];
    // The GNU strerror_r returns the text, possibly not in buffer.
    const char* message = strerror_r(systemError, buffer, sizeof buffer);
    error->SetParameter(VString("system_message"), VString(message ? message : ""));
  }
  return PushErrorAndRelease(error);
}

VError FileErrorFromErrno(int systemError, VError operationError) {
  switch (systemError) {
    case ENOENT:
      return operationError == VE_FOLDER_CANNOT_CREATE ? operationError : VE_FILE_NOT_FOUND;
    case EEXIST:
      return VE_FILE_ALREADY_EXISTS;
    case ENAMETOOLONG:
    case EILSEQ:
      return VE_FILE_BAD_NAME;
    case ENOMEM:
      return VE_MEMORY_FULL;
    default:
      return operationError;
  }
}

}  // namespace vkit
