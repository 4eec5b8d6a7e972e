#include "app/processes/VQ7SemaphoreList.h"

#include "platform/bedrock/kernel/VSystem.h"
#include "platform/bedrock/tasks/StLocker.h"

namespace q7 {

using namespace vkit;

using StListLock = StLocker<VCriticalSection>;

VRefPtr<VQ7Semaphore> VQ7SemaphoreList::_AllocateNewSemaphore(sLONG owner) {
  if (fRecycled && fRecycled->GetRefCount() == 1) {
    VRefPtr<VQ7Semaphore> semaphore = std::move(fRecycled);
    semaphore->Recycle(owner);
    return semaphore;
  }
  return AdoptRef(new VQ7Semaphore(owner));
}

bool VQ7SemaphoreList::SetSemaphore(const VString& name, sLONG owner) {
  StListLock lock(&fLock);
  auto it = fSemaphores.find(name);
  if (it == fSemaphores.end()) {
    fSemaphores.emplace(name, _AllocateNewSemaphore(owner));
    ++fStamp;
    return true;
  }
  return it->second->GetOwner() == owner;
}

bool VQ7SemaphoreList::SetSemaphoreWithTimeout(const VString& name, sLONG owner, sLONG timeoutMs) {
  uLONG start = VSystem::GetCurrentTime();
  VRefPtr<VQ7Semaphore> held;
  for (;;) {
    {
      StListLock lock(&fLock);
      auto it = fSemaphores.find(name);
      if (it == fSemaphores.end()) {
        fSemaphores.emplace(name, _AllocateNewSemaphore(owner));
        ++fStamp;
        return true;
      }
      if (it->second->GetOwner() == owner) return true;
      held = it->second;
    }
    sLONG remaining = sLONG(start - VSystem::GetCurrentTime() + uLONG(timeoutMs));
    if (remaining < 1) return false;
    if (!held->WaitSignaled(remaining)) return false;
  }
}

bool VQ7SemaphoreList::ClearSemaphore(const VString& name, sLONG owner) {
  VRefPtr<VQ7Semaphore> removed;
  {
    StListLock lock(&fLock);
    auto it = fSemaphores.find(name);
    if (it != fSemaphores.end() && it->second->GetOwner() == owner) {
      removed = it->second;
      fSemaphores.erase(it);
      fRecycled = removed;
    }
    ++fStamp;
  }
  if (!removed) return false;
  removed->Signal();
  return true;
}

bool VQ7SemaphoreList::GetSemaphoreOwner(const VString& name, sLONG* outOwner) {
  StListLock lock(&fLock);
  auto it = fSemaphores.find(name);
  if (outOwner) *outOwner = it == fSemaphores.end() ? 0 : it->second->GetOwner();
  return it != fSemaphores.end();
}

void VQ7SemaphoreList::AbortSemaphoresByOwner(sLONG owner) {
  std::vector<VRefPtr<VQ7Semaphore>> aborted;
  {
    StListLock lock(&fLock);
    for (auto it = fSemaphores.begin(); it != fSemaphores.end();) {
      if (it->second->GetOwner() == owner) {
        aborted.push_back(it->second);
        it = fSemaphores.erase(it);
      } else {
        ++it;
      }
    }
    ++fStamp;
  }
  for (auto& semaphore : aborted) semaphore->Signal();
}

void VQ7SemaphoreList::GetSemaphoreNames(std::vector<VString>& outNames) {
  StListLock lock(&fLock);
  for (auto& [name, semaphore] : fSemaphores) outNames.push_back(name);
}

sLONG VQ7SemaphoreList::GetStamp() {
  StListLock lock(&fLock);
  return fStamp;
}

}  // namespace q7
