// Errors of tasks, messages and their waits ('vkit' component).
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

constexpr VError VE_TASK_DEAD = VKIT_ERROR(1400);           // the target task is dead or dies before running the message
constexpr VError VE_TASK_TIMEOUT = VKIT_ERROR(1401);        // a wait ran out of time
constexpr VError VE_TASK_DYING = VKIT_ERROR(1402);          // the waiting task was killed while it waited
constexpr VError VE_TASK_CANNOT_START = VKIT_ERROR(1403);   // no thread or stack could be made
constexpr VError VE_TASK_WRONG_THREAD = VKIT_ERROR(1404);   // a fiber operation off the main thread
constexpr VError VE_TASK_ALREADY_STARTED = VKIT_ERROR(1405);
constexpr VError VE_TASK_NO_MORE_KEYS = VKIT_ERROR(1406);   // every task data key is taken

}  // namespace vkit
