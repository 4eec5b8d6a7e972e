#include "platform/bedrock/values/VValueBag.h"

#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VByte.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VWord.h"

namespace vkit {

VValueBag::~VValueBag() = default;

VValueBag* VValueBag::Clone() const {
  auto* copy = new VValueBag();
  for (auto& [name, value] : fAttributes) copy->fAttributes.Append(name, std::unique_ptr<VValueSingle>(value->Clone()));
  for (auto& [name, bags] : fElements) {
    VBagArray& array = copy->fElements.Append(name, VBagArray());
    for (auto& child : bags) {
      VValueBag* c = child->Clone();
      array.AddTail(c);
      c->Release();
    }
  }
  return copy;
}

void VValueBag::Swap(VValueBag& other) noexcept {
  fAttributes.Swap(other.fAttributes);
  fElements.Swap(other.fElements);
}

void VValueBag::Destroy() {
  fAttributes.Clear();
  fElements.Clear();
}

namespace {

bool SameValue(const VValueSingle& a, const VValueSingle& b) {
  if (a.GetValueKind() != b.GetValueKind() || a.IsNull() != b.IsNull()) return false;
  if (a.IsNull()) return true;
  if (a.GetValueKind() == VK_STRING)
    return static_cast<const VString&>(a).EqualToStringRaw(static_cast<const VString&>(b));
  return a.EqualToSameKind(b, true);
}

}  // namespace

bool VValueBag::EqualToBag(const VValueBag& other) const {
  if (this == &other) return true;
  if (fAttributes.size() != other.fAttributes.size() || fElements.size() != other.fElements.size()) return false;
  for (auto& [name, value] : fAttributes) {
    const auto* o = other.fAttributes.Get(name);
    if (!o || !SameValue(*value, **o)) return false;
  }
  for (auto& [name, bags] : fElements) {
    const VBagArray* o = other.fElements.Get(name);
    if (!o || o->GetCount() != bags.GetCount()) return false;
    for (VIndex i = 1; i <= bags.GetCount(); ++i)
      if (!bags.GetNth(i)->EqualToBag(*o->GetNth(i))) return false;
  }
  return true;
}

// --- attributes

const VValueSingle* VValueBag::GetNthAttribute(VIndex index, VString* outName) const {
  if (index < 1 || index > GetAttributesCount()) {
    if (outName) outName->Clear();
    return nullptr;
  }
  auto& entry = fAttributes[size_t(index - 1)];
  if (outName) *outName = entry.first;
  return entry.second.get();
}

const VValueSingle* VValueBag::GetAttribute(const VString& name) const {
  const auto* v = fAttributes.Get(name);
  return v ? v->get() : nullptr;
}

VValueSingle* VValueBag::GetAttribute(const VString& name) {
  auto* v = fAttributes.Get(name);
  return v ? v->get() : nullptr;
}

bool VValueBag::GetAttribute(const VString& name, VValueSingle& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (!v) return false;
  outValue.FromValue(*v);
  return true;
}

VValueSingle* VValueBag::_SetAttributeValue(const VString& name, VValueSingle* adopted) {
  std::unique_ptr<VValueSingle> value(adopted);
  if (auto* slot = fAttributes.Get(name)) {
    *slot = std::move(value);
    return slot->get();
  }
  return fAttributes.Append(name, std::move(value)).get();
}

void VValueBag::SetAttribute(const VString& name, const VValueSingle& value) {
  _SetAttributeValue(name, value.Clone());
}

void VValueBag::SetAttribute(const VString& name, VValueSingle* adopted) {
  if (!adopted)
    RemoveAttribute(name);
  else
    _SetAttributeValue(name, adopted);
}

void VValueBag::RemoveAttribute(const VString& name) {
  ptrdiff_t i = fAttributes.Find(name);
  if (i >= 0) fAttributes.Erase(size_t(i));
}

void VValueBag::SetString(const VString& name, const VString& value) { _SetAttributeValue(name, new VString(value)); }
void VValueBag::SetBool(const VString& name, bool value) { _SetAttributeValue(name, new VBoolean(value)); }
void VValueBag::SetByte(const VString& name, sBYTE value) { _SetAttributeValue(name, new VByte(value)); }
void VValueBag::SetWord(const VString& name, sWORD value) { _SetAttributeValue(name, new VWord(value)); }
void VValueBag::SetLong(const VString& name, sLONG value) { _SetAttributeValue(name, new VLong(value)); }
void VValueBag::SetLong8(const VString& name, sLONG8 value) { _SetAttributeValue(name, new VLong8(value)); }
void VValueBag::SetReal(const VString& name, Real value) { _SetAttributeValue(name, new VReal(value)); }
void VValueBag::SetVUUID(const VString& name, const VUUID& value) { _SetAttributeValue(name, new VUUID(value)); }

bool VValueBag::GetString(const VString& name, VString& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (v) v->GetString(outValue);
  return v != nullptr;
}

bool VValueBag::GetBool(const VString& name, bool& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (v) outValue = v->GetBoolean();
  return v != nullptr;
}

bool VValueBag::GetWord(const VString& name, sWORD& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (v) outValue = v->GetWord();
  return v != nullptr;
}

bool VValueBag::GetLong(const VString& name, sLONG& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (v) outValue = v->GetLong();
  return v != nullptr;
}

bool VValueBag::GetLong8(const VString& name, sLONG8& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (v) outValue = v->GetLong8();
  return v != nullptr;
}

bool VValueBag::GetReal(const VString& name, Real& outValue) const {
  const VValueSingle* v = GetAttribute(name);
  if (v) outValue = v->GetReal();
  return v != nullptr;
}

bool VValueBag::GetVUUID(const VString& name, VUUID& outValue) const { return GetAttribute(name, outValue); }

const VString& VValueBag::CDataAttributeName() {
  // Not a valid XML name, so it never clashes with a real attribute.
  static const VString sName("<>");
  return sName;
}

// --- elements

const VBagArray* VValueBag::GetNthElementNames(VIndex index, VString* outName) const {
  if (index < 1 || index > GetElementNamesCount()) {
    if (outName) outName->Clear();
    return nullptr;
  }
  auto& entry = fElements[size_t(index - 1)];
  if (outName) *outName = entry.first;
  return &entry.second;
}

VString VValueBag::GetNthElementName(VIndex index) const {
  VString name;
  GetNthElementNames(index, &name);
  return name;
}

const VBagArray* VValueBag::GetElements(const VString& name) const { return fElements.Get(name); }

VIndex VValueBag::GetElementsCount(const VString& name) const {
  const VBagArray* a = fElements.Get(name);
  return a ? a->GetCount() : 0;
}

void VValueBag::AddElement(const VString& name, VValueBag* bag) {
  // A bag inside itself would never be freed and would loop every walk of the tree.
  if (!bag || bag == this) return;
  VBagArray* a = fElements.Get(name);
  if (!a) a = &fElements.Append(name, VBagArray());
  a->AddTail(bag);
}

VValueBag* VValueBag::AddElement(const VString& name) {
  VValueBag* bag = new VValueBag();
  AddElement(name, bag);
  bag->Release();
  return bag;
}

VValueBag* VValueBag::GetUniqueElement(const VString& name) const {
  const VBagArray* a = fElements.Get(name);
  return a ? a->GetNth(1) : nullptr;
}

VValueBag* VValueBag::RetainUniqueElement(const VString& name) const {
  return RetainRefCountable(GetUniqueElement(name));
}

void VValueBag::GetKeysFromPath(const VString& path, std::vector<VString>& outKeys) {
  outKeys.clear();
  if (!path.IsEmpty()) path.GetSubStrings(UniChar('/'), outKeys, true, false);
}

VValueBag* VValueBag::GetUniqueElementByPath(const std::vector<VString>& keys) const {
  const VValueBag* bag = this;
  for (auto& key : keys) {
    bag = bag->GetUniqueElement(key);
    if (!bag) return nullptr;
  }
  return const_cast<VValueBag*>(bag);
}

VValueBag* VValueBag::GetUniqueElementByPath(const VString& path) const {
  std::vector<VString> keys;
  GetKeysFromPath(path, keys);
  return GetUniqueElementByPath(keys);
}

VValueBag* VValueBag::GetOrCreateUniqueElementByPath(const std::vector<VString>& keys) {
  VValueBag* bag = this;
  for (auto& key : keys) {
    VValueBag* child = bag->GetUniqueElement(key);
    bag = child ? child : bag->AddElement(key);
  }
  return bag;
}

void VValueBag::ReplaceElement(const VString& name, VValueBag* bag) {
  if (bag == this) return;
  VRefPtr<VValueBag> keep(bag);  // the bag may be one of those removed
  if (VBagArray* a = fElements.Get(name)) {
    a->Clear();
    if (bag)
      a->AddTail(bag);
    else
      RemoveElements(name);
  } else {
    AddElement(name, bag);
  }
}

void VValueBag::RemoveElements(const VString& name) {
  ptrdiff_t i = fElements.Find(name);
  if (i >= 0) fElements.Erase(size_t(i));
}

void VValueBag::RemoveNthElement(const VString& name, VIndex index) {
  ptrdiff_t i = fElements.Find(name);
  if (i < 0) return;
  VBagArray& a = fElements[size_t(i)].second;
  a.DeleteNth(index);
  if (a.IsEmpty()) fElements.Erase(size_t(i));
}

}  // namespace vkit
