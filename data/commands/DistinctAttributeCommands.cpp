#include "data/commands/DistinctAttributeCommands.h"

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBTableContext.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArrayArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueKinds.h"

namespace q7 {

using namespace vkit;

namespace {

// The array argument n emptied: of its own kind when it already is an array and keepKind
// is set, else an empty text array. Null (errors reported) when it cannot be.
champvar* EmptiedArray(runtimeq7Link* link, sLONG n, bool keepKind) {
  champvar* array = GetArrayArgumentStorage(link, n);
  if (!array) return nullptr;
  uint8_t kind = kCV_Unicode;
  if (keepKind && IsArrayKind(array->fKind)) kind = array->fKind;
  else if (!GuessBestArrayKind(kind, 0)) return nullptr;
  return ResizeArrayForKindAndReport(*array, link, 0, kind, 0, true) ? array : nullptr;
}

VDBTableContext* ContextOfField(runtimeq7Link* link, VDBQ7TableProxy* table) {
  return table ? link->GetTableContext(table) : nullptr;
}

}  // namespace

void do_DistinctAttributePaths(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true)) return SetOKVariable(link, false);
  champvar* paths = EmptiedArray(link, 2, false);
  VDBTableContext* context = ContextOfField(link, table);
  SetOKVariable(link, paths && context && context->GetDistinctAttributePaths(field, *paths));
}

void do_DistinctAttributeValues(runtimeq7Link* link) {
  VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!GetFieldParam(link, 1, &table, &field, true)) return SetOKVariable(link, false);
  VString path;
  GetStringParam(link, 2, path);
  champvar* values = EmptiedArray(link, 3, true);
  VDBTableContext* context = ContextOfField(link, table);
  SetOKVariable(link, values && context &&
                          context->GetDistinctValues(GetLinkContext(link), field, *values, nullptr, &path));
}

}  // namespace q7
