#include "language/engine/interpreter/Runtimeq7.h"

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

sWORD runtimeq7(runtimeq7Link& link) {
  VDBLanguageContext* context = link.GetLanguageContext();
  if (!context) return kErrQ7_UnknownCommand;
  return context->ExecuteCommand(&link);
}

}  // namespace q7
