// The legacy globals of one cooperative process, kept in its scheduler slot while it is not
// running and installed for its turn.
#pragma once

#include "app/processes/Q7SchedulerGlobals.h"

namespace q7 {

struct SProcessGlobals {
  VQ7TaskConcrete* fCurtu = nullptr;
  vkit::sWORD fErreure = 0;
  vkit::uBYTE fEscape = 0;
  vkit::sWORD fResFile = -1;

  // Installs the process object and, unless skip, the error code, escape flag and resource
  // file (switched only when it differs).
  void ToGlobals(bool skip) const {
    curtu = fCurtu;
    if (skip) return;
    erreure = fErreure;
    escape = fEscape;
    if (gCurResFile != fResFile) gCurResFile = fResFile;
  }
  void FromGlobals() {
    fCurtu = curtu;
    fErreure = erreure;
    fEscape = escape;
    fResFile = gCurResFile;
  }
};

}  // namespace q7
