// Setting the current process's language error from the legacy runtime. The language
// engine installs the setter (the runtime sits below it); without one no process has a
// language context.
#pragma once

#include <cstdint>

namespace q7 {

// Sets the calling process's language error; false when the process has no language context.
using ProcessLanguageErrorSetter = bool (*)(int16_t error);

void InstallProcessLanguageErrorSetter(ProcessLanguageErrorSetter setter);
bool SetCurrentProcessLanguageError(int16_t error);

}  // namespace q7
