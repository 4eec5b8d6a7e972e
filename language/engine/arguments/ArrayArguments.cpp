#include "language/engine/arguments/ArrayArguments.h"

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/code/tokens/TokenKinds.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/arrays/VarDef.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {
constexpr sWORD kActionArrays = 62;
}

champvar* GetArrayArgumentStorage(runtimeq7Link* link, sLONG n) {
  VDBLanguageContext* context = GetLinkContext(link);
  const champoper_runtime* token = GetOperandArgument(link, n);
  if (!context || !token) return nullptr;
  if (token->GetKind() == parametre) {
    sLONG p = LoadPacked<sWORD>(token->fBytes + 2);
    if (p < 0) p = -p;
    calcblock* frame = link->fFrame;
    return frame && frame->fParams && p >= 1 && p <= frame->fParamCount ? &frame->fParams[p] : nullptr;
  }
  vardef variable;
  uint32_t owner = 0;
  if (!GetVarDef(token, variable, &owner) || variable.fIndex >= 0) return nullptr;
  if (champvar* cell = context->GetVariableValue(variable.fScope, variable.fName, owner)) return cell;
  champvar empty;
  BuildEmptyCV(kCV_Undefined, 0, empty);
  if (context->SetVariable(variable.fScope, variable.fName, owner, empty, 0) != 0) return nullptr;
  return context->GetVariableValue(variable.fScope, variable.fName, owner);
}

bool ResizeArrayForKindAndReport(champvar& array, runtimeq7Link* link, sLONG size, uint8_t kind, sWORD width,
                                 bool clear) {
  if (kind == kCV_Text || kind == kCV_ArrayText || kind == kCV_Unicode || kind == kCV_ArrayUnicode) {
    const VDBLanguageContext* context = GetLinkContext(link);
    kind = !context || context->GetRoot()->IsUnicode() ? kCV_ArrayUnicode : kCV_ArrayText;
  }
  const int err = ResizeArrayCV(array, kind, width, size, clear);
  if (err == kDS_OK) return true;
  GuessBestArrayKind(kind, width);
  return ReportDataSourceError(link, err, kind, kActionArrays);
}

bool CompatibleKindAndReport(runtimeq7Link* link, const champvar& array, uint8_t kind) {
  if (CompatibleKindForArray(array.GetKind(), kind)) return true;
  switch (kind) {
    case kCV_Real: case kCV_Short: case kCV_Long: zsyntax(73, link); break;
    case kCV_ArrayLegacyPointer: case kCV_ArrayPointer: zsyntax(72, link); break;
    default: zsyntax(52, link); break;
  }
  return false;
}

bool IsValidBlobAndReport(runtimeq7Link* link, sLONG n, bool clear) {
  if (GetParamKind(link, n) == kCV_Blob) return true;
  if (!clear) return ReportDataSourceError(link, kDS_WrongKind, kCV_Blob);
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateWritableDataSource(link, n));
  if (!source) return false;
  return ReportDataSourceError(link, source->SetBlob(nullptr), kCV_Blob);
}

}  // namespace q7
