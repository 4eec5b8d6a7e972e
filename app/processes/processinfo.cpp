#include "app/processes/processinfo.h"

#include <atomic>

#include "platform/ipc/VMessage.h"

namespace q7 {

processinfo::processinfo(vkit::sLONG number, vkit::VTask* task, vkit::sLONG timeSlice, vkit::sWORD resFile)
    : fProcessNumber(number), fTask(task), fTimeSlice(timeSlice), fEventQueue(std::make_unique<VQ7EventQueue>()) {
  fSavedGlobals.fResFile = resFile;
}

processinfo::~processinfo() {
  if (fDirectMessage && fDirectMessage != ExecutingMark()) fDirectMessage->Release();
}

bool processinfo::FlagChanged() const {
  return fWaitFlag && std::atomic_ref<vkit::sLONG>(*fWaitFlag).load() != fWaitValue;
}

}  // namespace q7
