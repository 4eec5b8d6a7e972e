// What a form object command designates: the objects of a name (with "@" wildcards), or
// the objects that show a variable or a field. Form objects ask it whether they match.
#pragma once

#include "language/values/arrays/VarDef.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VCollator;
}

namespace q7 {

class VFormObjectRef : public vkit::VRefCountedObject {
 public:
  enum class EKind { kName, kVariable, kField, kNothing };

  static VFormObjectRef* CreateByName(const vkit::VString& pattern);
  // The variable (kinds 9 and 42) or field (kind 3) a token designates; a reference that
  // matches nothing for any other token.
  static VFormObjectRef* CreateByOperand(const champoper_runtime* operand, vkit::sWORD currentTable);

  EKind GetKind() const { return fKind; }
  const vkit::VString& GetName() const { return fName; }
  const vardef& GetVariable() const { return fVariable; }
  vkit::sWORD GetTableNo() const { return fTable; }
  vkit::sWORD GetFieldNo() const { return fField; }

  bool MatchName(const vkit::VCollator& collator, const vkit::VString& objectName) const;
  bool MatchVariable(const vkit::VCollator& collator, uint8_t scope, const uint8_t* tokenName) const;
  bool MatchField(vkit::sWORD table, vkit::sWORD field) const;

 private:
  VFormObjectRef() = default;
  EKind fKind = EKind::kNothing;
  vkit::VString fName;
  vardef fVariable;
  vkit::sWORD fTable = 0;
  vkit::sWORD fField = 0;
};

}  // namespace q7
