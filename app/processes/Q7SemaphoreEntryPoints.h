// The language's entry points for named semaphores. A decorated name that begins with "$"
// is local (the list of the machine that runs the process); any other name is global, and
// on a remote client a global name lives on the server (request 88).
#pragma once

#include "app/processes/IQ7LanguageContext.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

enum ENamedSemaphoreRange : vkit::sLONG { eSemaphoreLocal = 1, eSemaphoreGlobal = 2 };

ENamedSemaphoreRange sema_GetRangeFromDecoratedName(const vkit::VString& decorated, vkit::VString* outPlain);
bool sema_SetSemaphore(IQ7LanguageContext* context, const vkit::VString& name, vkit::sLONG owner);
bool sema_SetSemaphoreWithTimeout(IQ7LanguageContext* context, const vkit::VString& name, vkit::sLONG owner,
                                  vkit::sLONG timeoutMs);
bool sema_ClearSemaphore(IQ7LanguageContext* context, const vkit::VString& name, vkit::sLONG owner);
bool sema_GetSemaphoreOwner(IQ7LanguageContext* context, const vkit::VString& name, vkit::sLONG* outOwner);

// The semaphore command: a time-out in ticks (negative counts as 0); answers true when the
// semaphore was already taken by another process.
bool SemaphoreCommand(IQ7LanguageContext* context, const vkit::VString& name, vkit::sLONG owner,
                      vkit::sLONG timeoutTicks);
// The test command: true when the semaphore exists and has an owner.
bool TestSemaphoreCommand(IQ7LanguageContext* context, const vkit::VString& name);

}  // namespace q7
