#include "app/processes/VActionStateMessage.h"

#include "app/processes/IQ7ProcessHooks.h"

namespace q7 {

void VActionStateMessage::DoExecute() {
  if (fWindow == 0 || !fCollection) return;
  IQ7ProcessHooks::Get()->GetActionsStatus(fWindow, fCollection);
}

}  // namespace q7
