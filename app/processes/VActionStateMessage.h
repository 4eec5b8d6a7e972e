// Computes the states of the standard actions of a form window inside the process that
// owns the window (the action manager creates it and has the owner execute it).
#pragma once

#include "platform/ipc/VMessage.h"

namespace q7 {

class VActionStateMessage : public vkit::VMessage {
 public:
  // The collection is filled in place; it belongs to the caller.
  explicit VActionStateMessage(void* collection) : fCollection(collection) {}
  void SetTargetWindow(vkit::sLONG window) { fWindow = window; }

 protected:
  void DoExecute() override;

 private:
  void* fCollection;
  vkit::sLONG fWindow = 0;
};

}  // namespace q7
