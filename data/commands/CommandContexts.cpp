#include "data/commands/CommandContexts.h"

#include "data/language/VDBBaseContext.h"
#include "data/language/VDBTableContext.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"

namespace q7 {

VDBBaseContext* BaseContextOf(const runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  return language ? static_cast<VDBBaseContext*>(language->GetBaseContext()) : nullptr;
}

VDBTableContext* ReadTableAndFormula(runtimeq7Link* link, FormulaHandle& outFormula) {
  outFormula = nullptr;
  VDBBaseContext* base = BaseContextOf(link);
  sWORD table = 0;
  const sLONG n = ParseFirstTableParam(link, &table, false);
  VDBTableContext* context = table != 0 && base ? base->GetTableContext(table, true) : nullptr;
  bool compiled = false;
  if (context && HasArgument(link, n)) outFormula = ParseFormula(link, n, &compiled);
  return context;
}

}  // namespace q7
