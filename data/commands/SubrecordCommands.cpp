#include "data/commands/SubrecordCommands.h"

#include <memory>

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBRecord.h"
#include "data/language/VDBTableContext.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "platform/bedrock/values/VValue.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr sWORD kErrNotASuitableField = 6;
}

void do_GetSubtableKey(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, false)) {
    zsyntax(kErrNotASuitableField, link);
    return returnLong(link, 0);
  }
  VDBTableContext* context = link->GetTableContext(table);
  if (!context || !context->IsCurrentRecordLoaded()) return returnLong(link, 0);
  VValueSingle* raw = nullptr;
  bool owned = false;
  context->GetCurrentRecord()->GetFieldVValue(field, false, &raw, &owned);
  std::unique_ptr<VValueSingle> handed(owned ? raw : nullptr);  // deleted afterwards
  const ValueKind kind = raw ? raw->GetValueKind() : VK_EMPTY;
  if (kind != VK_LONG && kind != VK_LONG8 && kind != VK_SUBTABLE) {
    zsyntax(kErrNotASuitableField, link);
    return returnLong(link, 0);
  }
  returnLong(link, raw->GetLong());
}

}  // namespace q7
