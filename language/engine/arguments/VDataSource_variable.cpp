#include "language/engine/arguments/VDataSource_variable.h"

#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

VDataSource_variable* VDataSource_variable::Create(VDBLanguageContext* context, const champoper_runtime* token,
                                                   unsigned options) {
  vardef v;
  uint32_t owner = 0;
  if (!context || !GetVarDef(token, v, &owner) || v.fName[0] == 0) return nullptr;
  if (v.fIndex < 0) v.fIndex2 = -1;
  return new VDataSource_variable(context, v, owner, options);
}

champvar* VDataSource_variable::_Storage() {
  return fContext->GetVariableValue(fVariable.fScope, fVariable.fName, fOwner);
}

uint8_t VDataSource_variable::GetValueKind() {
  champvar* cell = _Storage();
  if (!cell) return kCV_Undefined;
  if (!_IsElement()) return cell->GetKind();
  champvar element;
  bool owned = false;
  if (GetArrayCVElem(*cell, fVariable.fIndex, fVariable.fIndex2, element, owned) != kDS_OK) return kCV_Undefined;
  const uint8_t kind = element.GetKind();
  if (owned) effcv(element);
  return kind;
}

int VDataSource_variable::GetValue(champvar& out) {
  out.fKind = kCV_Undefined;
  champvar* cell = _Storage();
  if (!cell) return kDS_OK;  // a variable never assigned reads as undefined
  if (!_IsElement()) return copycv(*cell, out) ? kDS_OK : kDS_MemoryFull;
  champvar element;
  bool owned = false;
  if (int err = GetArrayCVElem(*cell, fVariable.fIndex, fVariable.fIndex2, element, owned); err != kDS_OK) return err;
  if (owned) {
    copy2cv(element, out);
    return kDS_OK;
  }
  return copycv(element, out) ? kDS_OK : kDS_MemoryFull;
}

int VDataSource_variable::SetValue(champvar& value) {
  if (!_IsElement()) {
    const int err = fContext->SetVariable(fVariable.fScope, fVariable.fName, fOwner, value,
                                          kAssignHandOver | kAssignConvert);
    if (err == -1) {  // no context holds the variable: the value was not taken
      effcv(value);
      return kDS_ReadOnly;
    }
    return err;
  }
  champvar* cell = _Storage();
  if (!cell || !IsArrayKind(cell->GetKind())) {
    effcv(value);
    return kDS_WrongKind;
  }
  const int err = SetArrayCVElem(*cell, fVariable.fIndex, fVariable.fIndex2, value, kSetConvert);
  effcv(value);
  if (err == kDS_OK && fOwner == 0) {
    // The change is stamped as a replacement of the variable would be.
    if (VQ7Variables* table = fContext->GetVariables(fVariable.fScope, 0)) {
      if (AttributedValue* record = table->GetVariableAttributedValue(*fContext->GetCollator(), fVariable.fName))
        ++record->fStamp;
    }
  }
  return err;
}

}  // namespace q7
