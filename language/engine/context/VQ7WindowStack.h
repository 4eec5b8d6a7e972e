// The windows a process opened, in the order they came to the front: the process's
// window stack, kept in its language context's WindowStack slot (the form windows layer
// installs the slot's factory and keeps the stack as windows open, come forward and close).
#pragma once

#include <algorithm>
#include <vector>

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VQ7WindowStack : public vkit::VRefCountedObject {
 public:
  // The window comes to the top (moved there when already in the stack).
  void Push(WindowRef window) {
    Remove(window);
    if (window != 0) fWindows.push_back(window);
  }
  void Remove(WindowRef window) { fWindows.erase(std::remove(fWindows.begin(), fWindows.end(), window), fWindows.end()); }
  // The top window, 0 for an empty stack.
  WindowRef GetTop() const { return fWindows.empty() ? 0 : fWindows.back(); }

 private:
  std::vector<WindowRef> fWindows;
};

}  // namespace q7
