#include "language/engine/arguments/VDataSource_field.h"

#include "language/engine/interpreter/IInterpreterServices.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

uint8_t VDataSource_field::GetValueKind() {
  champvar v;
  if (GetValue(v) != kDS_OK) return kCV_Undefined;
  const uint8_t kind = v.GetKind();
  effcv(v);
  return kind;
}

int VDataSource_field::GetValue(champvar& out) {
  out.fKind = kCV_Undefined;
  out.fFlag = 0;
  if (!GetInterpreterServices()->ReadField(fContext, fTable, fField, out)) out.fKind = kCV_Undefined;
  return kDS_OK;
}

int VDataSource_field::SetValue(champvar& value) {
  // The record layer takes the value over.
  return GetInterpreterServices()->WriteField(fContext, fTable, fField, value);
}

}  // namespace q7
