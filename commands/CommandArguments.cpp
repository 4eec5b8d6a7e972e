#include "commands/CommandArguments.h"

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/arrays/VarDef.h"

namespace q7 {

bool IsUnicodeMode(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  return context && context->GetRoot() && context->GetRoot()->IsUnicode();
}

int OperatorArgument(runtimeq7Link* link, sLONG n) {
  const champoper_runtime* token = GetOperandArgument(link, n);
  return token && token->GetKind() == operation ? token->fBytes[2] : -1;
}

}  // namespace q7
