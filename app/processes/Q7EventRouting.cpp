#include "app/processes/Q7EventRouting.h"

#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/Q7DirectUpdate.h"
#include "app/processes/VQ7ProcessGlobals.h"
#include "app/processes/VQ7Scheduler.h"
#include "app/processes/VQ7TaskManager.h"
#include "app/processes/VQ7UpdateEvent.h"
#include "platform/bedrock/tasks/VTaskMgr.h"

namespace q7 {

using namespace vkit;

namespace {

bool IsDroppable(const VQ7Event* event) {
  switch (event->GetWhat()) {
    case kWhat_MouseDown: case kWhat_MouseUp: case kWhat_KeyDown: case kWhat_AutoKey: case kWhat_ToWindow:
      return true;
    default:
      return false;
  }
}

bool IsMouseOrKey(const VQ7Event* event) {
  return event->GetKind() == kQ7Event_Mouse || event->GetKind() == kQ7Event_Key;
}

processinfo* SlotOf(sLONG number) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  return scheduler ? scheduler->GetProcess(number) : nullptr;
}

}  // namespace

bool addevent(VQ7EventQueue* queue, VQ7Event* event) {
  if (!queue || !event) return false;
  if (event->GetWhat() != kWhat_DragAndDrop) {
    for (sLONG i = 0; i < queue->GetCount(); ++i) {
      const VQ7Event* queued = queue->GetAt(i);
      if (event->GetKind() == kQ7Event_Wheel && queued->GetKind() == kQ7Event_Wheel) return false;
      if (event->GetKind() == kQ7Event_Key && queued->GetKind() == kQ7Event_Key && queued->GetBlocksKeyEvents())
        return false;
    }
  }
  queue->Enqueue(event);
  if (queue->GetCount() > kQ7EventQueueCapacity) {
    for (sLONG i = 0; i < queue->GetCount(); ++i) {
      if (IsDroppable(queue->GetAt(i))) {
        queue->Dequeue(i);
        break;
      }
    }
  }
  return true;
}

VRefPtr<VQ7Event> PollQ7UpdateEvent(sLONG number, bool checkPolling) {
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!windows || !scheduler || !scheduler->GetProcess(number) || noDirectUpdate != 0) return {};
  if (checkPolling && (scheduler->IsPollingPaused() || scheduler->GetPollingOffCount() != 0)) return {};
  bool beingUpdated = false;
  sLONG window = windows->GetFirstDirtyWindowEligibleForUpdate(number, beingUpdated);
  if (window == 0 || beingUpdated) return {};
  return AdoptRef<VQ7Event>(new VQ7UpdateEvent(window));
}

VRefPtr<VQ7Event> getevent(sLONG number, bool remove) {
  processinfo* slot = SlotOf(number);
  if (!slot) return {};
  VQ7EventQueue* queue = slot->fEventQueue.get();
  VRefPtr<VQ7Event> result;
  while (!queue->IsEmpty()) {
    VQ7Event* first = queue->GetAt(0);
    if (IsMouseOrKey(first) && !slot->fLastWasUpdate) {
      if (VRefPtr<VQ7Event> update = PollQ7UpdateEvent(number, false)) {
        result = std::move(update);
        break;
      }
    }
    if (!remove) {
      result.Set(first);
      break;
    }
    result = queue->Dequeue(0);
    if (result->GetKind() == 0 && result->GetWhat() == kWhat_ToWindow) {
      IQ7WindowServices* windows = IQ7WindowServices::Get();
      if (!windows || !windows->WindowExists(result->GetRecord().message)) {
        result.Clear();  // addressed to a window that closed
        continue;
      }
    }
    break;
  }
  if (!result && queue->IsEmpty()) result = PollQ7UpdateEvent(number, false);
  if (remove) slot->fLastWasUpdate = result && (result->GetWhat() == kWhat_Update);
  return result;
}

VRefPtr<VQ7Event> RetainNextQ7Event(double ticks) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler) return {};
  VTaskMgr* mgr = VTaskMgr::Get();
  for (;;) {
    VQ7TaskConcrete* process = GetCurrentQ7Task();
    if (process) process->CheckThingsToDo();
    VTask::GetCurrent()->ExecuteMessages(false);
    processinfo* slot = scheduler->GetCurrentProcess();
    if (!slot) return {};
    slot->fCurrentEvent.Clear();
    VRefPtr<VQ7Event> event = getevent(slot->fProcessNumber, true);
    if (!event) {
      scheduler->WaitForEvent(ticks);
      slot->fCurrentEvent = getevent(slot->fProcessNumber, true);
      if (!slot->fCurrentEvent) {
        IQ7ProcessHooks::Get()->Idle();
        return {};
      }
    } else {
      mgr->YieldNow();
      slot->fCurrentEvent = std::move(event);
    }
    if (slot->fCurrentEvent->Execute()) {
      slot->fCurrentEvent.Clear();
      continue;
    }
    return slot->fCurrentEvent;
  }
}

VQ7Event* GetProcessCurrentQ7Event(sLONG number) {
  processinfo* slot = SlotOf(number);
  return slot ? slot->fCurrentEvent.Get() : nullptr;
}

void ProcessPostEvent(const EventQ7Record& record, sLONG number) {
  VRefPtr<VQ7Event> event = AdoptRef(new VQ7Event(record));
  ProcessPostQ7Event(number, event.Get());
}

bool ProcessPostQ7Event(sLONG number, VQ7Event* event) {
  processinfo* slot = SlotOf(number);
  if (!slot || !slot->fEventQueue) return false;
  return addevent(slot->fEventQueue.get(), event);
}

void processpostevent(VQ7Event* event) {
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  sLONG window = GetWindowTargetForEvent(event);
  sLONG number = windows && window ? windows->GetWindowProcess(window) : -1;
  if (number >= 0 && number != priorityevent) ProcessPostQ7Event(number, event);
}

sLONG GetWindowTargetForEvent(VQ7Event* event, sWORD* outPart) {
  if (outPart) *outPart = 0;
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  if (!event || !windows) return 0;
  const EventQ7Record& record = event->GetRecord();
  switch (event->GetKind()) {
    case kQ7Event_Command:
      return event->GetWindowNumber();
    case kQ7Event_Key: {
      sLONG capture = windows->GetMouseCaptureWindow();
      return capture ? capture : windows->GetSystemFocusWindow();
    }
    case kQ7Event_Mouse: {
      sLONG under = windows->GetWindowUnderPoint(record.where);
      sLONG capture = windows->GetMouseCaptureWindow();
      if (record.what == kWhat_MouseDown) {
        if (capture && capture != under) return capture;
        if (outPart && under) *outPart = 3;
        return under;
      }
      if (record.what == kWhat_MouseUp) {
        if (capture && capture != under) return capture;
        sLONG asked = windows->GetMouseUpWindow();
        if (asked && asked != under) return asked;
        return under;
      }
      return 0;
    }
    case kQ7Event_Wheel: {
      if (sLONG under = windows->GetWindowUnderPoint(record.where)) return under;
      if (sLONG focus = windows->GetKeyboardFocusWindow()) return focus;
      return windows->GetFrontWindow();
    }
    default:
      break;
  }
  if (event->GetKind() != 0) return 0;
  switch (record.what) {
    case kWhat_ToWindow:
      return windows->WindowExists(record.message) ? record.message : 0;
    case kWhat_DragAndDrop:
      return windows->GetWindowUnderPoint(record.where);
    case kWhat_MouseUpForWindow:
      if (outPart) *outPart = 3;
      return windows->GetMouseUpWindow();
    default:
      return 0;
  }
}

sLONG GetProcessTargetForEvent(VQ7Event* event) {
  if (!event) return -1;
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  if (sLONG window = GetWindowTargetForEvent(event); window && windows) return windows->GetWindowProcess(window);
  return GetFrontProcessQ7(true);
}

void setpriorityevent(sLONG number) { priorityevent = number; }
sLONG getpriorityevent() { return priorityevent; }

void CheckIfFrontProcessHasChanged() {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler) return;
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  sLONG active = windows ? windows->GetActiveWindow() : 0;
  if (frontProcess == -1 || active != scheduler->GetMainWindow()) {
    scheduler->SetMainWindow(active);
    scheduler->CountFrontChange();
    scheduler->SetBackgroundCopy(enback);
    scheduler->FrontProcessHasChanged(active && windows ? windows->GetWindowProcess(active) : -1);
  } else if (enback != scheduler->GetBackgroundCopy()) {
    scheduler->SetBackgroundCopy(enback);
    scheduler->CountFrontChange();
  }
}

void MainWindowHasChanged(sLONG window) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  if (!scheduler || window == scheduler->GetMainWindow()) return;
  scheduler->SetMainWindow(window);
  scheduler->CountFrontChange();
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  scheduler->FrontProcessHasChanged(window && windows ? windows->GetWindowProcess(window) : -1);
}

sLONG GetFrontProcessQ7(bool refresh) {
  if (refresh || frontProcess == -1) CheckIfFrontProcessHasChanged();
  return frontProcess;
}

bool CurProcessIsFrontmost() {
  CheckIfFrontProcessHasChanged();
  return frontProcess == theprocessid;
}

bool FrontDocumentWindowChangedForCurrentProcess() {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  processinfo* slot = scheduler ? scheduler->GetCurrentProcess() : nullptr;
  if (!slot || slot->fFrontChangesSeen == scheduler->GetFrontChanges()) return false;
  slot->fFrontChangesSeen = scheduler->GetFrontChanges();
  return true;
}

void WakeUpFiberEventQueue(sLONG number) {
  processinfo* slot = SlotOf(number);
  if (slot && slot->fWaitingForEvents) slot->fWakeTime = VQ7Scheduler::_Now();
}

}  // namespace q7
