// The ordered queue of a process's events, oldest first; the queue holds one reference on
// each event.
#pragma once

#include <deque>

#include "app/processes/VQ7Event.h"

namespace q7 {

class VQ7EventQueue {
 public:
  vkit::sLONG GetCount() const { return vkit::sLONG(fEvents.size()); }
  bool IsEmpty() const { return fEvents.empty(); }
  void Enqueue(VQ7Event* event) { fEvents.emplace_back(event); }
  VQ7Event* GetAt(vkit::sLONG index) const { return fEvents[size_t(index)].Get(); }
  // Removes the event at index and hands its reference to the caller.
  vkit::VRefPtr<VQ7Event> Dequeue(vkit::sLONG index);
  void Clear() { fEvents.clear(); }

 private:
  std::deque<vkit::VRefPtr<VQ7Event>> fEvents;
};

}  // namespace q7
