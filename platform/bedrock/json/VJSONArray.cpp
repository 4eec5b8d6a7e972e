#include "platform/bedrock/json/VJSONArray.h"

#include "platform/bedrock/json/VJSONCloner.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace vkit {

namespace {
// Refuses sizes that cannot be honoured rather than throwing from the allocator.
constexpr VIndex kMaxElements = 1 << 28;
}  // namespace

const VJSONValue& VJSONArray::GetAt(VIndex index) const {
  static const VJSONValue sUndefined;
  return (index >= 0 && size_t(index) < fValues.size()) ? fValues[size_t(index)] : sUndefined;
}

void VJSONArray::_Touch(size_t index) {
  if (fStamps.size() != fValues.size()) fStamps.resize(fValues.size(), 1);
  fStamps[index] = VJSONObject::NextStamp();
}

bool VJSONArray::SetAt(VIndex index, const VJSONValue& value) {
  if (index < 0 || size_t(index) >= fValues.size()) return false;
  fValues[size_t(index)] = value;
  _Touch(size_t(index));
  return true;
}

bool VJSONArray::SetNth(VIndex position, const VJSONValue& value) {
  if (position < 1 || position > kMaxElements) return false;
  if (size_t(position) > fValues.size()) Resize(position, JSON_null);
  return SetAt(position - 1, value);
}

void VJSONArray::Push(const VJSONValue& value) {
  fValues.push_back(value);
  if (!fStamps.empty()) fStamps.push_back(VJSONObject::NextStamp());
}

void VJSONArray::Push(VJSONValue&& value) {
  fValues.push_back(std::move(value));
  if (!fStamps.empty()) fStamps.push_back(VJSONObject::NextStamp());
}

bool VJSONArray::Insert(VIndex index, const VJSONValue& value) {
  if (index < 0 || size_t(index) > fValues.size()) return false;
  fValues.insert(fValues.begin() + index, value);
  if (!fStamps.empty()) fStamps.insert(fStamps.begin() + index, VJSONObject::NextStamp());
  return true;
}

bool VJSONArray::Remove(VIndex index, VIndex count) {
  if (index < 0 || size_t(index) >= fValues.size() || count < 0) return false;
  size_t end = std::min(fValues.size(), size_t(index) + size_t(count));
  fValues.erase(fValues.begin() + index, fValues.begin() + ptrdiff_t(end));
  if (!fStamps.empty()) fStamps.erase(fStamps.begin() + index, fStamps.begin() + ptrdiff_t(end));
  return true;
}

bool VJSONArray::Resize(VIndex count, JSONType typeOfNewElements) {
  if (count < 0 || count > kMaxElements) return false;
  size_t old = fValues.size();
  if (size_t(count) <= old) {
    fValues.resize(size_t(count));
  } else {
    fValues.reserve(size_t(count));
    // Objects and arrays must be distinct for each element, so make each one.
    for (size_t i = old; i < size_t(count); ++i) fValues.emplace_back(typeOfNewElements);
  }
  if (!fStamps.empty()) fStamps.resize(size_t(count), VJSONObject::NextStamp());
  return true;
}

void VJSONArray::Clear() {
  fValues.clear();
  fStamps.clear();
}

uLONG VJSONArray::GetStamp(VIndex index) const {
  if (index < 0 || size_t(index) >= fValues.size()) return 0;
  return fStamps.empty() ? 1 : fStamps[size_t(index)];
}

void VJSONArray::TouchStamp(VIndex index) {
  if (index >= 0 && size_t(index) < fValues.size()) _Touch(size_t(index));
}

VError VJSONArray::Clone(VJSONValue& out, VJSONCloner* cloner) const {
  VJSONCloner plain;
  return (cloner ? cloner : &plain)->CloneArray(this, out);
}

}  // namespace vkit
