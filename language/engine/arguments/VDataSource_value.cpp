#include "language/engine/arguments/VDataSource_value.h"

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

int VDataSource_value::GetValue(champvar& out) {
  out.fKind = kCV_Undefined;
  if (!copycv(*fCell, out)) {
    effcv(out);
    return kDS_MemoryFull;
  }
  return kDS_OK;
}

int VDataSource_value::SetValue(champvar& value) {
  const bool untyped = fCell->GetKind() == kCV_Undefined;
  return DataSourceSetValue(*fCell, value, untyped, kAssignHandOver | kAssignConvert);
}

int VDataSource_const_value::SetValue(champvar& value) {
  effcv(value);
  return kDS_ReadOnly;
}

}  // namespace q7
