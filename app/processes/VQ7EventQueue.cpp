#include "app/processes/VQ7EventQueue.h"

namespace q7 {

vkit::VRefPtr<VQ7Event> VQ7EventQueue::Dequeue(vkit::sLONG index) {
  if (index < 0 || size_t(index) >= fEvents.size()) return {};
  vkit::VRefPtr<VQ7Event> event = std::move(fEvents[size_t(index)]);
  fEvents.erase(fEvents.begin() + index);
  return event;
}

}  // namespace q7
