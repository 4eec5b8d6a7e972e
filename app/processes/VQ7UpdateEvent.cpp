#include "app/processes/VQ7UpdateEvent.h"

namespace q7 {

bool VQ7UpdateEvent::DoExecute() {
  IQ7WindowServices* windows = IQ7WindowServices::Get();
  if (!windows || !windows->WindowExists(GetWindowNumber())) return true;
  return windows->ExecuteUpdate(GetWindowNumber());
}

}  // namespace q7
