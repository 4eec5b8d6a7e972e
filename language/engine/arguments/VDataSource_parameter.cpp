#include "language/engine/arguments/VDataSource_parameter.h"

#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

VDataSource_parameter* VDataSource_parameter::Create(calcblock* frame, sLONG n, unsigned options) {
  if (!frame || !frame->fParams || n < 1 || n > frame->fParamCount) return nullptr;
  return new VDataSource_parameter(&frame->fParams[n], options);
}

}  // namespace q7
