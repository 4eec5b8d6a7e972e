#include "data/process/ArrayOfValues.h"

#include <algorithm>

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/cell/ValueKinds.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VStream.h"

namespace q7 {

using namespace vkit;

VDBQ7ArrayOfValues* VDBQ7ArrayOfValues::Create(const champvar& array) {
  if (!IsArrayKind(array.fKind)) return nullptr;
  auto* values = new VDBQ7ArrayOfValues();
  const sLONG count = GetArraySize(array);
  for (sLONG i = 1; i <= count; ++i) {
    champvar element;
    bool owned = false;
    VValueSingle* value = nullptr;
    int err = GetArrayCVElem(array, i, -1, element, owned);
    if (err == 0) err = CVToVValue(element, &value);
    if (owned) effcv(element);
    if (err != 0 || !value) {
      delete value;
      values->Release();
      return nullptr;
    }
    values->fValues.emplace_back(value);
  }
  std::stable_sort(values->fValues.begin(), values->fValues.end(), [](const auto& a, const auto& b) {
    return DBQ7CompareValues(a.get(), b.get()) < 0;
  });
  return values;
}

bool VDBQ7ArrayOfValues::Find(const VValueSingle& value) {
  auto it = std::lower_bound(fValues.begin(), fValues.end(), &value, [](const VValueSinglePtr& a, const VValueSingle* v) {
    return DBQ7CompareValues(a.get(), v) < 0;
  });
  return it != fValues.end() && DBQ7CompareValues(it->get(), &value) == 0;
}

VError VDBQ7ArrayOfValues::PutInto(VStream* stream) {
  // Arrays travel to a server only with client/server.
  return ThrowError(VE_UNIMPLEMENTED);
}

bool VDBQ7ArrayOfValues::IsAllNull() {
  return std::all_of(fValues.begin(), fValues.end(), [](const auto& v) { return v->IsNull(); });
}

bool VDBQ7ArrayOfValues::AtLeastOneNull() {
  return std::any_of(fValues.begin(), fValues.end(), [](const auto& v) { return v->IsNull(); });
}

}  // namespace q7
