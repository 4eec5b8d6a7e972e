#include "language/engine/commands/EngineCommandHandlers.h"

#include <algorithm>

#include "language/code/commands/DataSourceCommands.h"
#include "language/code/commands/TokenCommands.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/commands/ObjectMemberAccess.h"
#include "language/engine/commands/SyntaxToolCommands.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

namespace {

// The first arguments (at most three) as value cells through the argument access (deep
// copies the object frees); missing ones undefined.
struct ArgumentCells {
  explicit ArgumentCells(runtimeq7Link* link) {
    fCount = std::clamp<sLONG>(link->fArgumentCount, 0, 3);
    for (sLONG i = 0; i < 3; ++i) {
      if (i < fCount) GetParamCV(link, i + 1, fCells[i]);
      else BuildEmptyCV(kCV_Undefined, 0, fCells[i]);
    }
  }
  ~ArgumentCells() {
    for (champvar& cell : fCells) effcv(cell);
  }
  ArgumentCells(const ArgumentCells&) = delete;
  ArgumentCells& operator=(const ArgumentCells&) = delete;
  champvar fCells[3];
  sLONG fCount;
};

}  // namespace

void do_nop(runtimeq7Link*) {}

void do_GetMethodTokens(runtimeq7Link* link) {
  vkit::VString result;
  do_GetMethodTokens(link->GetDatabase(), GetStringParamOrEmpty(link, 1), result);
  // The result is replaced whatever it held (the command's result is a text).
  if (link->fResult) VStringToCV(result, *link->fResult);
}

void do_TokeniseLine(runtimeq7Link* link) {
  bool objectSyntax = false;
  if (HasArgument(link, 2)) objectSyntax = GetBoolParam(link, 2);
  vkit::VString result;
  do_TokeniseLine(GetStringParamOrEmpty(link, 1), objectSyntax, result);
  if (link->fResult) VStringToCV(result, *link->fResult);
}

void do_DisableTokens(runtimeq7Link* link) { do_DisableTokens(link->GetDatabase()); }

void do_DataSourceSetValue(runtimeq7Link* link) {
  champvar value;
  GetParamCV(link, 2, value);  // undefined when missing
  do_DataSourceSetValue(link->GetLanguageContext(), GetStringParamOrEmpty(link, 1), value);
  effcv(value);
}

void do_DataSourceGetValue(runtimeq7Link* link) {
  if (!link->fResult) return;
  do_DataSourceGetValue(link->GetLanguageContext(), GetStringParamOrEmpty(link, 1), *link->fResult);
}

void do_DataSourceGetStamp(runtimeq7Link* link) {
  const sLONG stamp = do_DataSourceGetStamp(link->GetLanguageContext(), GetStringParamOrEmpty(link, 1));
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
      {"do_TokeniseLine", static_cast<LanguageHandler>(&do_TokeniseLine)},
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
