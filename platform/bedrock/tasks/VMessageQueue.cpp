#include "platform/bedrock/tasks/VMessageQueue.h"

#include <atomic>
#include <vector>

#include "platform/bedrock/tasks/VTask.h"
#include "platform/bedrock/tasks/VTaskErrors.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace vkit {

VMessageQueue::~VMessageQueue() { Close(); }

VError VMessageQueue::Post(VMessageQueueItem* item, bool urgent, sLONG delayMs) {
  if (!item) return VE_INVALID_PARAMETER;
  sLONG8 due = delayMs > 0 ? VTaskMgr::Get()->GetMilliseconds() + delayMs : 0;
  {
    std::lock_guard lock(fMutex);
    if (fClosed) return VE_TASK_DEAD;
    item->Retain();
    if (delayMs > 0)
      fDelayed.emplace(due, item);
    else if (urgent)
      fReady.push_front(item);
    else
      fReady.push_back(item);
  }
  _Wake(false);
  return VE_OK;
}

void VMessageQueue::SetEvent() { _Wake(true); }

void VMessageQueue::Poke() { _Wake(false); }

void VMessageQueue::_Wake(bool signal) {
  VRefPtr<VTask> owner;
  {
    std::lock_guard lock(fMutex);
    if (signal) std::atomic_ref<sLONG>(fSignals).fetch_add(1);
    std::atomic_ref<sLONG>(fStamp).fetch_add(1);
    owner.Set(fOwner);
  }
  if (owner) owner->_WakeUp();
}

sLONG VMessageQueue::GetStamp() const { return std::atomic_ref<const sLONG>(fStamp).load(); }

sLONG VMessageQueue::GetSignalCount() const { return std::atomic_ref<const sLONG>(fSignals).load(); }

void VMessageQueue::_MoveDueMessages(sLONG8 now) {
  // The multimap keeps posts of equal due time in posting order.
  while (!fDelayed.empty() && fDelayed.begin()->first <= now) {
    fReady.push_back(fDelayed.begin()->second);
    fDelayed.erase(fDelayed.begin());
  }
}

bool VMessageQueue::HasReadyMessage(sLONG8 now) {
  std::lock_guard lock(fMutex);
  return !fReady.empty() || (!fDelayed.empty() && fDelayed.begin()->first <= now);
}

sLONG8 VMessageQueue::GetNextDueTime() {
  std::lock_guard lock(fMutex);
  return fDelayed.empty() ? -1 : fDelayed.begin()->first;
}

size_t VMessageQueue::CountReadyMessages(sLONG8 now) {
  std::lock_guard lock(fMutex);
  _MoveDueMessages(now);
  return fReady.size();
}

VMessageQueueItem* VMessageQueue::RetainNextReadyMessage(sLONG8 now) {
  std::lock_guard lock(fMutex);
  _MoveDueMessages(now);
  if (fReady.empty()) return nullptr;
  VMessageQueueItem* item = fReady.front();
  fReady.pop_front();
  return item;
}

void VMessageQueue::Close() {
  std::vector<VMessageQueueItem*> dropped;
  {
    std::lock_guard lock(fMutex);
    fClosed = true;
    fOwner = nullptr;
    dropped.assign(fReady.begin(), fReady.end());
    for (auto& d : fDelayed) dropped.push_back(d.second);
    fReady.clear();
    fDelayed.clear();
  }
  // Outside the lock: discarding may wake other tasks or post elsewhere.
  for (VMessageQueueItem* item : dropped) {
    item->DiscardFromQueue();
    item->Release();
  }
}

bool VMessageQueue::IsClosed() const {
  std::lock_guard lock(fMutex);
  return fClosed;
}

}  // namespace vkit
