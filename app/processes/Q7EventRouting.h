// Process event queues, event routing and the front process: adding to a queue with
// coalescing and a capacity, taking from it with window updates let through first, the
// event step of a process's event loop, the target window and process of an event, the
// process that has the priority for events, and which process is in front. Main thread only.
#pragma once

#include "app/processes/VQ7EventQueue.h"

namespace q7 {

constexpr vkit::sLONG kQ7EventQueueCapacity = 200;

// Adds with coalescing and capacity; false when the event was not added (the queue takes
// its own reference when it adds).
bool addevent(VQ7EventQueue* queue, VQ7Event* event);
// The next event of process n (updates first), one reference, or none; remove takes it out.
vkit::VRefPtr<VQ7Event> getevent(vkit::sLONG number, bool remove);
// An update event for the first dirty window of process n that may be drawn now, or none.
vkit::VRefPtr<VQ7Event> PollQ7UpdateEvent(vkit::sLONG number, bool checkPolling);
// The next event the calling process must handle itself, waiting at most ticks.
vkit::VRefPtr<VQ7Event> RetainNextQ7Event(double ticks);
// The event process n is handling (borrowed), or none.
VQ7Event* GetProcessCurrentQ7Event(vkit::sLONG number);

void ProcessPostEvent(const EventQ7Record& record, vkit::sLONG number);
// Adds the event to process n's queue; false when n has no queue (the caller keeps it).
bool ProcessPostQ7Event(vkit::sLONG number, VQ7Event* event);
// Posts an event to the process of its target window.
void processpostevent(VQ7Event* event);
vkit::sLONG GetWindowTargetForEvent(VQ7Event* event, vkit::sWORD* outPart = nullptr);
vkit::sLONG GetProcessTargetForEvent(VQ7Event* event);

void setpriorityevent(vkit::sLONG number);
vkit::sLONG getpriorityevent();

vkit::sLONG GetFrontProcessQ7(bool refresh);
void CheckIfFrontProcessHasChanged();
void MainWindowHasChanged(vkit::sLONG window);
bool CurProcessIsFrontmost();
bool FrontDocumentWindowChangedForCurrentProcess();
// A process waiting for events gets a turn at the next main-loop turn.
void WakeUpFiberEventQueue(vkit::sLONG number);

}  // namespace q7
