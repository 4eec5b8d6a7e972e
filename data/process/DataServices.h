// What the data layer installs into the layers below it at start-up: the interpreter's
// field services (fields of the current records in expressions and assignments), the
// finder of a process's table contexts for commands, and the makers of the process's
// named-set and named-selection lists.
#pragma once

#include "language/engine/interpreter/VContextInterpreterServices.h"

namespace q7 {

class VDataInterpreterServices : public VContextInterpreterServices {
 public:
  bool ReadField(VDBLanguageContext* context, sWORD table, sWORD field, champvar& out) override;
  int WriteField(VDBLanguageContext* context, sWORD table, sWORD field, champvar& value) override;
  static VDataInterpreterServices* Get();
};

// Installs all of it (once; later calls do nothing).
void InstallDataServices();

}  // namespace q7
