#include "app/processes/VQ7ProcessGlobals.h"

#include <thread>

namespace q7 {

int theprocessid = 0;
int structprocess = kNoProcess;
bool enback = false;
bool application = false;
int16_t wheight = 0;

namespace {
// Static initialisation runs on the thread that starts the program.
const std::thread::id sMainThread = std::this_thread::get_id();
// Whether the thread was given a number, and which.
thread_local bool tHasNumber = false;
thread_local int tProcessNumber = kNoProcess;
}  // namespace

void SetCurrentThreadProcessNumber(int processNumber) {
  tHasNumber = true;
  tProcessNumber = processNumber;
}

int GetCurrentThreadProcessNumber() {
  if (tHasNumber) return tProcessNumber;
  return IsMainTask() ? 0 : kNoProcess;
}

bool IsMainTask() { return std::this_thread::get_id() == sMainThread; }

}  // namespace q7
