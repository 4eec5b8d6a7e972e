// Pushing file-system errors: the toolbox code, the path (parameters "path" and "p1"),
// the system's error number and its text ("system_message").
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

class VFilePath;

// Pushes code with the path and errno value (0: none) on the error stack; returns code.
VError ThrowFileError(VError code, const VFilePath& path, int systemError = 0);

// The toolbox code for a failed system call on a file, from its errno value, for the
// operation's default code (ENOENT gives VE_FILE_NOT_FOUND, EEXIST VE_FILE_ALREADY_EXISTS, ...).
VError FileErrorFromErrno(int systemError, VError operationError);

}  // namespace vkit
