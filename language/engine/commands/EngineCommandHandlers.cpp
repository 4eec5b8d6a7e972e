#include "language/engine/commands/EngineCommandHandlers.h"

#include "language/code/commands/DataSourceCommands.h"
#include "language/code/commands/TokenCommands.h"
#include "language/engine/commands/ObjectMemberAccess.h"
#include "language/engine/commands/SyntaxToolCommands.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

namespace {

// Argument n (from 0) as an evaluated cell; null when missing or an operand the command
// would have to resolve (none of these commands takes one).
const champvar* _Cell(const runtimeq7Link* link, sLONG n) {
  if (!link->fArguments || n < 0 || n >= link->fArgumentCount || !link->fArguments[n]) return nullptr;
  return link->GetArgumentCell(n);
}

vkit::VString _Text(const runtimeq7Link* link, sLONG n) {
  vkit::VString text;
  if (const champvar* cell = _Cell(link, n)) CVToString(*cell, text);
  return text;
}

// Up to three argument cells copied side by side (shallow: the cells stay the caller's),
// missing ones undefined.
struct ArgumentCells {
  explicit ArgumentCells(const runtimeq7Link* link) {
    for (sLONG i = 0; i < 3; ++i) {
      if (const champvar* cell = _Cell(link, i))
        fCells[i] = *cell;
      else
        BuildEmptyCV(kCV_Undefined, 0, fCells[i]);
    }
    fCount = link->fArgumentCount < 3 ? (link->fArgumentCount < 0 ? 0 : link->fArgumentCount) : 3;
  }
  champvar fCells[3];
  sLONG fCount;
};

}  // namespace

void do_nop(runtimeq7Link*) {}

void do_GetMethodTokens(runtimeq7Link* link) {
  vkit::VString result;
  do_GetMethodTokens(link->GetDatabase(), _Text(link, 0), result);
  if (link->fResult) VStringToCV(result, *link->fResult);
}

void do_DisableTokens(runtimeq7Link* link) { do_DisableTokens(link->GetDatabase()); }

void do_DataSourceSetValue(runtimeq7Link* link) {
  champvar undefined;
  BuildEmptyCV(kCV_Undefined, 0, undefined);
  const champvar* value = _Cell(link, 1);
  do_DataSourceSetValue(link->GetLanguageContext(), _Text(link, 0), value ? *value : undefined);
}

void do_DataSourceGetValue(runtimeq7Link* link) {
  if (!link->fResult) return;
  do_DataSourceGetValue(link->GetLanguageContext(), _Text(link, 0), *link->fResult);
}

void do_DataSourceGetStamp(runtimeq7Link* link) {
  const sLONG stamp = do_DataSourceGetStamp(link->GetLanguageContext(), _Text(link, 0));
  if (!link->fResult) return;
  BuildEmptyCV(kCV_Long, 0, *link->fResult);
  link->fResult->SetLong(stamp);
}

void do_ObGet(runtimeq7Link* link) {
  if (!link->fResult) return;
  ArgumentCells arguments(link);
  do_Q7_OB_GET(link->GetLanguageContext(), arguments.fCells, arguments.fCount, *link->fResult);
}

void do_ObSet(runtimeq7Link* link) {
  ArgumentCells arguments(link);
  do_Q7_OB_SET(link->GetLanguageContext(), arguments.fCells, arguments.fCount);
}

std::span<const NamedCommandHandler> GetEngineCommandHandlers() {
  static const NamedCommandHandler kHandlers[] = {
      {"do_nop", &do_nop},
      {"do_GetMethodTokens", static_cast<LanguageHandler>(&do_GetMethodTokens)},
      {"do_DisableTokens", static_cast<LanguageHandler>(&do_DisableTokens)},
      {"do_DataSourceSetValue", static_cast<LanguageHandler>(&do_DataSourceSetValue)},
      {"do_DataSourceGetValue", static_cast<LanguageHandler>(&do_DataSourceGetValue)},
      {"do_DataSourceGetStamp", static_cast<LanguageHandler>(&do_DataSourceGetStamp)},
      {"do_ObGet", static_cast<LanguageHandler>(&do_ObGet)},
      {"do_ObSet", static_cast<LanguageHandler>(&do_ObSet)},
      {"do_ParseString", &do_ParseString},
      {"do_TransformString", &do_TransformString},
      {"do_SyntaxParseAll", &do_SyntaxParseAll},
      {"do_SyntaxParseMethod", &do_SyntaxParseMethod},
      {"do_SyntaxTransformMethod", &do_SyntaxTransformMethod},
  };
  return kHandlers;
}

}  // namespace q7
