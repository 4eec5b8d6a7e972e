#include "data/language/VArrayColumns.h"

#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

namespace {
// The engine's "cannot be written into a stream".
constexpr VError kNotStreamable = MAKE_VERROR(FourCC("dbmg"), 1091);
}  // namespace

VArrayColumns::VArrayColumns(std::vector<FieldAndSourceArray>& columns) : fColumns(columns) {
  for (const FieldAndSourceArray& c : fColumns)
    fFields.push_back(c.fField > 0 && c.fTable ? c.fTable->RetainDBQ7Field(c.fField) : nullptr);
}

VArrayColumns::~VArrayColumns() {
  for (CDBQ7Field* f : fFields)
    if (f) f->Release();
}

void VArrayColumns::Release() {
  if (--fCount == 0) delete this;
}

champvar* VArrayColumns::_Array(sLONG column) const {
  return column >= 1 && size_t(column) <= fColumns.size() ? fColumns[size_t(column - 1)].fArray : nullptr;
}

CDBQ7Field* VArrayColumns::GetColumnRef(sLONG column) {
  return column >= 1 && size_t(column) <= fFields.size() ? fFields[size_t(column - 1)] : nullptr;
}

VError VArrayColumns::SetCollectionSize(sLONG size, bool clearValues) {
  for (FieldAndSourceArray& c : fColumns)
    if (c.fArray && ResizeArrayCV(*c.fArray, c.fArray->fKind, 0, size, clearValues) != 0) return VE_MEMORY_FULL;
  return VE_OK;
}

sLONG VArrayColumns::GetCollectionSize() {
  champvar* first = _Array(1);
  return first ? first->GetCount() : 0;
}

VError VArrayColumns::SetNthElement(sLONG row, sLONG column, const VValueSingle& value) {
  champvar* array = _Array(column);
  if (!array) return VE_INVALID_PARAMETER;
  champvar cell;
  if (VValueToCV(value, cell) != 0) return VE_MEMORY_FULL;
  return SetArrayCVElem(*array, row, 0, cell, kSetHandOver | kSetConvert) == 0 ? VE_OK : VE_INVALID_PARAMETER;
}

VError VArrayColumns::GetNthElement(sLONG row, sLONG column, VValueSinglePtr& outValue) {
  champvar* array = _Array(column);
  if (!array) return VE_INVALID_PARAMETER;
  champvar cell;
  bool owned = false;
  if (GetArrayCVElem(*array, row, 0, cell, owned) != 0) return VE_INVALID_PARAMETER;
  VValueSingle* value = nullptr;
  const int rc = CVToVValue(cell, &value);
  if (owned) DisposeCV(cell);
  outValue.reset(value);
  return rc == 0 ? VE_OK : VE_INVALID_PARAMETER;
}

VError VArrayColumns::AddOneElement(sLONG column, const VValueSingle& value) {
  champvar* array = _Array(column);
  if (!array) return VE_INVALID_PARAMETER;
  champvar cell;
  if (VValueToCV(value, cell) != 0) return VE_MEMORY_FULL;
  const int rc = AddCVToArray(*array, cell);
  DisposeCV(cell);
  return rc == 0 ? VE_OK : VE_MEMORY_FULL;
}

VError VArrayColumns::PutInto(VStream*) { return kNotStreamable; }

}  // namespace q7
