#include "platform/bedrock/json/VJSONObject.h"

#include <atomic>

#include "platform/bedrock/json/VJSONWriter.h"

namespace vkit {

namespace {

// Below this many members a linear scan beats hashing.
constexpr size_t kIndexThreshold = 12;

std::atomic<uLONG> gStampCounter{1};

size_t HashName(const VString& name) { return std::hash<std::u16string_view>()(name.View()); }

}  // namespace

uLONG VJSONObject::NextStamp() {
  uLONG s = gStampCounter.fetch_add(1, std::memory_order_relaxed) + 1;
  return s == 0 ? NextStamp() : s;
}

sLONG VJSONObject::_Find(const VString& name) const {
  if (!fIndex.empty()) return _FindInIndex(name, HashName(name));
  const std::u16string& n = name.Std();
  for (size_t i = 0, count = fProperties.size(); i < count; ++i)
    if (fProperties[i].fName.Std() == n) return sLONG(i);
  return -1;
}

sLONG VJSONObject::_FindInIndex(const VString& name, size_t hash) const {
  const size_t mask = fIndex.size() - 1;
  for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
    uint32_t entry = fIndex[slot];
    if (entry == 0) return -1;
    if (fProperties[entry - 1].fName.Std() == name.Std()) return sLONG(entry - 1);
  }
}

void VJSONObject::_AddToIndex(uint32_t position, size_t hash) {
  const size_t mask = fIndex.size() - 1;
  size_t slot = hash & mask;
  while (fIndex[slot] != 0) slot = (slot + 1) & mask;
  fIndex[slot] = position + 1;
}

void VJSONObject::_Reindex() {
  fIndex.clear();
  if (fProperties.size() < kIndexThreshold) return;
  size_t size = 32;
  while (size < fProperties.size() * 2) size *= 2;
  fIndex.assign(size, 0);
  for (size_t i = 0; i < fProperties.size(); ++i) _AddToIndex(uint32_t(i), HashName(fProperties[i].fName));
}

template <class N, class V>
bool VJSONObject::_Set(N&& name, V&& value, uLONG stamp) {
  sLONG found = _Find(name);
  if (found >= 0) {
    Property& p = fProperties[size_t(found)];
    p.fValue = std::forward<V>(value);
    p.fStamp = stamp;
    return true;
  }
  fProperties.push_back(Property{std::forward<N>(name), std::forward<V>(value), stamp});
  const size_t count = fProperties.size();
  if (!fIndex.empty() && count * 2 <= fIndex.size())
    _AddToIndex(uint32_t(count - 1), HashName(fProperties.back().fName));
  else if (count >= kIndexThreshold)
    _Reindex();
  return true;
}

void VJSONObject::_SetFresh(VString&& name, VJSONValue&& value) { _Set(std::move(name), std::move(value), 1); }

void VJSONObject::_AdoptFresh(Property* first, Property* last) {
  const size_t count = size_t(last - first);
  fProperties.reserve(fProperties.size() + count);
  if (count >= kIndexThreshold || !fProperties.empty()) {
    for (; first < last; ++first) _Set(std::move(first->fName), std::move(first->fValue), first->fStamp);
    return;
  }
  // A small object: a 64-bit summary of the names seen so far tells a name surely new (the
  // usual case) from one that must be looked for.
  uint64_t seen = 0;
  for (; first < last; ++first) {
    const std::u16string& n = first->fName.Std();
    const uint64_t bit = n.empty() ? 1 : uint64_t(1) << ((n.size() * 7 + n.front() * 3 + n.back()) & 63);
    if ((seen & bit) != 0) {
      _Set(std::move(first->fName), std::move(first->fValue), first->fStamp);
    } else {
      seen |= bit;
      fProperties.push_back(std::move(*first));
    }
  }
}

VJSONValue VJSONObject::GetProperty(const VString& name) const {
  sLONG i = _Find(name);
  return i >= 0 ? fProperties[size_t(i)].fValue : VJSONValue();
}

const VJSONValue* VJSONObject::FindProperty(const VString& name) const {
  sLONG i = _Find(name);
  return i >= 0 ? &fProperties[size_t(i)].fValue : nullptr;
}

VJSONValue VJSONObject::GetPropertyByIndex(VIndex index, bool* outFound, VString* outName) const {
  bool found = index >= 0 && size_t(index) < fProperties.size();
  if (outFound) *outFound = found;
  if (!found) {
    if (outName) outName->Clear();
    return VJSONValue();
  }
  const Property& p = fProperties[size_t(index)];
  if (outName) *outName = p.fName;
  return p.fValue;
}

bool VJSONObject::SetProperty(const VString& name, const VJSONValue& value) { return _Set(name, value, NextStamp()); }

bool VJSONObject::SetProperty(const VString& name, VJSONValue&& value) {
  return _Set(name, std::move(value), NextStamp());
}

bool VJSONObject::SetProperties(const std::vector<std::pair<VString, VJSONValue>>& properties) {
  for (const auto& [name, value] : properties) _Set(name, value, NextStamp());
  return true;
}

bool VJSONObject::RemoveProperty(const VString& name) {
  sLONG i = _Find(name);
  if (i < 0) return false;
  fProperties.erase(fProperties.begin() + i);
  if (!fIndex.empty()) _Reindex();  // positions after the removed member moved
  return true;
}

void VJSONObject::Clear() {
  fProperties.clear();
  fIndex.clear();
}

bool VJSONObject::GetPropertyAsString(const VString& name, VString& out) const {
  const VJSONValue* v = FindProperty(name);
  if (!v || !v->IsString()) return false;
  out = v->GetString();
  return true;
}

bool VJSONObject::GetPropertyAsNumber(const VString& name, Real& out) const {
  const VJSONValue* v = FindProperty(name);
  if (!v || !v->IsNumber()) return false;
  out = v->GetNumber();
  return true;
}

bool VJSONObject::GetPropertyAsBool(const VString& name, bool& out) const {
  const VJSONValue* v = FindProperty(name);
  if (!v || !v->IsBool()) return false;
  out = v->GetBool();
  return true;
}

uLONG VJSONObject::GetPropertyStamp(const VString& name) const {
  sLONG i = _Find(name);
  return i >= 0 ? fProperties[size_t(i)].fStamp : 0;
}

void VJSONObject::TouchPropertyStamp(const VString& name) {
  sLONG i = _Find(name);
  if (i >= 0) fProperties[size_t(i)].fStamp = NextStamp();
}

void VJSONObject::GetDescription(VString& out) const {
  VJSONWriter writer(kJSONWriterPrettyPrint);
  if (writer.StringifyObject(this, out) != VE_OK) out.Clear();
}

}  // namespace vkit
