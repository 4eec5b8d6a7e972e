#include "database/VQ7UserLockManager.h"

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

namespace {

struct Held {
  const void* fOwner;
  int fCount;
};

std::mutex sMutex;
std::map<UserLockKey, Held> sHeld;

bool TryTake(const std::vector<UserLockKey>& keys, const void* owner) {
  std::lock_guard<std::mutex> guard(sMutex);
  for (const UserLockKey& key : keys) {
    auto found = sHeld.find(key);
    if (found != sHeld.end() && found->second.fOwner != owner) return false;
  }
  for (const UserLockKey& key : keys) {
    auto [it, fresh] = sHeld.try_emplace(key, Held{owner, 0});
    ++it->second.fCount;
  }
  return true;
}

}  // namespace

VQ7UserLock::~VQ7UserLock() {
  std::lock_guard<std::mutex> guard(sMutex);
  for (const UserLockKey& key : fKeys) {
    auto found = sHeld.find(key);
    if (found != sHeld.end() && --found->second.fCount <= 0) sHeld.erase(found);
  }
}

vkit::VRefPtr<VQ7UserLock> VQ7UserLockManager::Acquire(const std::vector<UserLockKey>& keys, const void* owner,
                                                       uint32_t options, const std::function<bool()>& stopWaiting) {
  if (keys.empty() || !owner) return {};
  int attempts = 0;
  while (!TryTake(keys, owner)) {
    if (!(options & kOptionWait)) return {};
    if (stopWaiting && stopWaiting()) return {};
    // Waiting in small steps, letting the other processes of the thread run (the holder may
    // be one of them), so that a release or a request to stop is seen soon.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(attempts++ == 0 ? 500 : 1000);
    while (std::chrono::steady_clock::now() < until) {
      vkit::VTaskMgr::Get()->Yield();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (stopWaiting && stopWaiting()) return {};
    }
  }
  return vkit::AdoptRef(new VQ7UserLock(keys));
}

const void* VQ7UserLockManager::GetHolder(const UserLockKey& key) {
  std::lock_guard<std::mutex> guard(sMutex);
  auto found = sHeld.find(key);
  return found == sHeld.end() ? nullptr : found->second.fOwner;
}

}  // namespace q7
