// What the object fields of a table's selection hold, into language arrays: the distinct
// values at an attribute path and the distinct attribute paths.
#include "data/process/VDBTableContext_dbq7.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/cell/ValueKinds.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

namespace {

bool IsTextArray(uint8_t kind) { return kind == kCV_ArrayText || kind == kCV_ArrayUnicode || kind == kCV_ArrayStrFix; }
bool IsNumberArray(uint8_t kind) {
  return kind == kCV_ArrayReal || kind == kCV_ArrayShort || kind == kCV_ArrayLong || kind == kCV_ArrayLong8;
}

// Appends a value found at a path when the array's kind holds values of its kind: a text
// array takes every value as text, a Boolean array true and false, a number array numbers.
// Returns the array layer's error, 0 also for a value left out.
int AddAttributeValue(champvar& array, const VValueSingle& value) {
  const uint8_t kind = array.fKind;
  if (IsTextArray(kind)) {
    VString text;
    if (value.GetValueKind() == VK_BOOLEAN) text = value.GetBoolean() ? "true" : "false";
    else value.GetString(text);
    return AddStringToArray(array, text);
  }
  const bool fits = (kind == kCV_ArrayBoolean && value.GetValueKind() == VK_BOOLEAN) ||
                    (IsNumberArray(kind) && value.GetValueKind() == VK_REAL);
  if (!fits) return 0;
  champvar cell;
  if (VValueToCV(value, cell) != 0) return -1;
  const int added = AddCVToArray(array, cell);
  DisposeCV(cell);
  return added;
}

}  // namespace

bool VDBTableContext_dbq7_Table::_GetDistinctAttributeValues(sWORD field, const VString& attributePath,
                                                             champvar& values) {
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  if (!engineField || !IsArrayKind(values.fKind)) return false;
  std::vector<VValueSinglePtr> distinct;
  VError err;
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    err = fSelection->GetDistinctAttributeValues(engineField.Get(), attributePath, GetDBQ7BaseContext(), distinct);
  }
  if (err != VE_OK || ResizeArrayCV(values, values.fKind, 0, 0, true) != 0) return false;
  for (const VValueSinglePtr& v : distinct)
    if (AddAttributeValue(values, *v) != 0) return false;
  return true;
}

bool VDBTableContext_dbq7_Table::GetDistinctAttributePaths(sWORD field, champvar& paths) {
  if (!fSelection) return true;
  VRefPtr<CDBQ7Field> engineField = AdoptRef(GetTable() ? GetTable()->RetainDBQ7Field(field) : nullptr);
  if (!engineField || !IsTextArray(paths.fKind)) return false;
  std::vector<VString> distinct;
  VError err;
  {
    StErrorContextInstaller filter(VE_DBQ7_ACTION_CANCELLED);
    err = fSelection->GetDistinctAttributePaths(engineField.Get(), GetDBQ7BaseContext(), distinct);
  }
  if (err != VE_OK) return false;
  for (const VString& path : distinct)
    if (AddStringToArray(paths, path) != 0) return false;
  return true;
}

}  // namespace q7
