#include "language/engine/arguments/VFormObjectRef.h"

#include <cstring>

#include "language/code/tokens/TokenKinds.h"
#include "language/values/cell/ChampVar.h"
#include "language/values/variables/TokenNames.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {

VFormObjectRef* VFormObjectRef::CreateByName(const vkit::VString& pattern) {
  auto* ref = new VFormObjectRef;
  ref->fKind = EKind::kName;
  ref->fName = pattern;
  return ref;
}

VFormObjectRef* VFormObjectRef::CreateByOperand(const champoper_runtime* operand, vkit::sWORD currentTable) {
  auto* ref = new VFormObjectRef;
  if (!operand) return ref;
  if (operand->GetKind() == xcritere) {
    ref->fKind = EKind::kField;
    ref->fField = LoadPacked<vkit::sWORD>(operand->fBytes + 2);
    ref->fTable = LoadPacked<vkit::sWORD>(operand->fBytes + 4);
    if (ref->fTable == 0) ref->fTable = currentTable;
  } else if (GetVarDef(operand, ref->fVariable)) {
    ref->fKind = EKind::kVariable;
  }
  return ref;
}

bool VFormObjectRef::MatchName(const vkit::VCollator& collator, const vkit::VString& objectName) const {
  return fKind == EKind::kName && collator.EqualString_Like(objectName, fName, false);
}

bool VFormObjectRef::MatchVariable(const vkit::VCollator& collator, uint8_t scope, const uint8_t* tokenName) const {
  if (fKind != EKind::kVariable || !tokenName || scope != fVariable.fScope) return false;
  vkit::VString a, b;
  TokenNameToVString(tokenName, a);
  TokenNameToVString(fVariable.fName, b);
  return collator.EqualString(a, b, false);
}

bool VFormObjectRef::MatchField(vkit::sWORD table, vkit::sWORD field) const {
  return fKind == EKind::kField && table == fTable && field == fField;
}

}  // namespace q7
