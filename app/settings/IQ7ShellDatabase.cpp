#include "app/settings/IQ7ShellDatabase.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IQ7ShellDatabase*> sRunning{nullptr};
}

IQ7ShellDatabase* GetRunningShellDatabase() { return sRunning.load(); }
void SetRunningShellDatabase(IQ7ShellDatabase* database) { sRunning.store(database); }

}  // namespace q7
