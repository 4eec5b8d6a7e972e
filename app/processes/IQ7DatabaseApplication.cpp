#include "app/processes/IQ7DatabaseApplication.h"

#include <mutex>

namespace q7 {

namespace {
std::mutex sRunningMutex;
vkit::VRefPtr<IQ7DatabaseApplication> sRunning;
}  // namespace

vkit::VRefPtr<IQ7DatabaseApplication> IQ7DatabaseApplication::RetainRunning() {
  std::lock_guard lock(sRunningMutex);
  return sRunning;
}

void IQ7DatabaseApplication::SetRunning(IQ7DatabaseApplication* database) {
  vkit::VRefPtr<IQ7DatabaseApplication> previous;  // released outside the lock
  std::lock_guard lock(sRunningMutex);
  previous = std::move(sRunning);
  sRunning.Set(database);
}

}  // namespace q7
