// A window update made on demand for a process's dirty window: executing it draws the
// window through the window layer.
#pragma once

#include "app/processes/VQ7Event.h"

namespace q7 {

class VQ7UpdateEvent : public VQ7Event {
 public:
  explicit VQ7UpdateEvent(vkit::sLONG window) : VQ7Event(kQ7Event_Update, 0, EventQ7Record()) {
    SetWindowNumber(window);
  }

 protected:
  // Handled when the window is gone; otherwise the window layer draws it and answers.
  bool DoExecute() override;
};

}  // namespace q7
