#include "app/processes/VQ7Event.h"

namespace q7 {

vkit::VRefPtr<VQ7Event> VQ7Event::CreateCommand(vkit::OsType command, vkit::sWORD param16, vkit::sLONG param32,
                                                vkit::sLONG window) {
  auto event = vkit::AdoptRef(new VQ7Event(kQ7Event_Command, 0, EventQ7Record()));
  event->fCommand = command;
  event->fParam16 = param16;
  event->fParam32 = param32;
  event->fWindow = window;
  return event;
}

bool VQ7Event::Execute() {
  if (!fExecuted) {
    fExecuted = true;
    fHandled = DoExecute();
  }
  return fHandled;
}

}  // namespace q7
