// Errors of the system services ('vkit' codes).
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

constexpr VError VE_PROCESS_CANNOT_START = VKIT_ERROR(1430);   // "path", "reason"
constexpr VError VE_PROCESS_NOT_STARTED = VKIT_ERROR(1431);    // asked of a launcher with no child
constexpr VError VE_PROCESS_TIMEOUT = VKIT_ERROR(1432);        // the child outlived the wait time and was killed
constexpr VError VE_PROCESS_BAD_COMMAND_LINE = VKIT_ERROR(1433);  // unbalanced quote, empty command
constexpr VError VE_CREDENTIAL_STORE_UNSAFE = VKIT_ERROR(1440);   // the store is not a private file of ours
constexpr VError VE_CREDENTIAL_STORE_BAD_DATA = VKIT_ERROR(1441);
constexpr VError VE_WORKER_POOL_STOPPED = VKIT_ERROR(1450);
constexpr VError VE_WORKER_POOL_FULL = VKIT_ERROR(1451);

}  // namespace vkit
