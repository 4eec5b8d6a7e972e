#include "language/values/constants/VQ7ConstantList.h"

#include "language/values/text/LegacyText.h"
#include "language/values/variables/TokenNames.h"
#include "platform/application/VLocalizationManager.h"
#include "platform/bedrock/values/ParseXMLValue.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

namespace {

const vkit::VString kRestype("x-Q7K#");

vkit::VString Attribute(const vkit::VValueBag& bag, const char* name, bool* outFound = nullptr) {
  vkit::VString text;
  bool found = bag.GetString(vkit::VString(name), text);
  if (outFound) *outFound = found;
  return text;
}

// An element's text (its character data).
vkit::VString ElementText(const vkit::VValueBag& bag, const char* name, bool* outFound) {
  vkit::VString text;
  vkit::VValueBag* e = bag.GetUniqueElement(vkit::VString(name));
  if (outFound) *outFound = e != nullptr;
  if (e) e->GetString(vkit::VValueBag::CDataAttributeName(), text);
  return text;
}

// A unit's item: an attribute, or else a child element of that name.
vkit::VString UnitItem(const vkit::VValueBag& unit, const char* name, bool* outFound) {
  vkit::VString text = Attribute(unit, name, outFound);
  if (*outFound) return text;
  return ElementText(unit, name, outFound);
}

vkit::VString Formatted(const char* pattern, const vkit::VString& key) {
  vkit::VString text(pattern);
  text.Exchange(vkit::VString("%S"), key);
  return text;
}

vkit::VValueSingle* TypedValue(const vkit::VString& text, vkit::UniChar type) {
  switch (type) {
    case 'I':
    case 'i':
    case 'L':
    case 'l': {
      auto* v = new vkit::VLong;
      v->FromLong(text.GetLong());
      return v;
    }
    case 'R':
    case 'r': {
      vkit::VString s(text);
      s.Exchange(vkit::VString(","), vkit::VString("."), 1, 1);
      return new vkit::VReal(s.GetReal());
    }
    case 'S':
    case 's':
    case 'T':
    case 't': return new vkit::VString(text);
    default: return nullptr;
  }
}

}  // namespace

VQ7ConstantList* VQ7ConstantList::Create(const vkit::VLocalizationManager* localization,
                                         const vkit::VLocalizationManager* languageLocalization,
                                         const std::vector<LegacyConstantResource>* resources) {
  auto* list = new VQ7ConstantList;
  list->_LoadFromXliff(localization, languageLocalization);
  if (resources) list->_LoadFromResources(*resources);
  if (list->fGroups.empty()) {
    list->Release();
    return nullptr;
  }
  return list;
}

void VQ7ConstantList::_LoadFromXliff(const vkit::VLocalizationManager* localization,
                                     const vkit::VLocalizationManager* languageLocalization) {
  if (!localization) return;
  std::vector<vkit::VRefPtr<vkit::VValueBag>> bags;
  (languageLocalization ? languageLocalization : localization)->RetainGroupBagsByRestype(kRestype, bags);
  for (auto& bag : bags) _LoadFromBag(*bag, *localization);
}

void VQ7ConstantList::_LoadFromBag(const vkit::VValueBag& bag, const vkit::VLocalizationManager& localization) {
  const vkit::VBagArray* units = bag.GetElements(vkit::VString("trans-unit"));
  if (!units || units->IsEmpty()) return;
  bool hasGroupName = false, hasGroupID = false;
  vkit::VString groupKey = Attribute(bag, "qx:groupName", &hasGroupName), groupName;
  if (hasGroupName && !localization.LocalizeStringWithKey(groupKey, groupName))
    groupName = Formatted("!! resname '%S' not found !!", groupKey);
  vkit::VString idText = Attribute(bag, "qx:groupID", &hasGroupID);
  sLONG id = hasGroupID ? idText.GetLong() : kNamedGroupID;
  sWORD groupID = sWORD(std::clamp<sLONG>(id, -32768, 32767));
  auto group = std::make_unique<Group>();
  sWORD index = 0;
  for (auto& unit : *units) {
    bool found = false;
    vkit::VString name = ElementText(*unit, "target", &found);
    if (name.IsEmpty()) {
      ++index;
      continue;
    }
    vkit::VString value = UnitItem(*unit, "qx:value", &found);
    if (found) {
      _AddOneConstant(*group, groupID, ++index, name, value, false);
      continue;
    }
    vkit::VString valueKey = UnitItem(*unit, "qx:valueName", &found);
    if (found) {
      if (!localization.LocalizeStringWithKey(valueKey, value)) value = Formatted("!! resname '%S' unfound !!", valueKey);
      _AddOneConstant(*group, groupID, ++index, name, value, false);
      continue;
    }
    if (!hasGroupName && groupName.IsEmpty()) groupName = name;  // a unit without value names its group
  }
  if (groupName.IsEmpty()) groupName = "!! undefined group name";
  _AddGroup(std::move(group), groupName, groupID);
}

void VQ7ConstantList::_LoadFromResources(const std::vector<LegacyConstantResource>& resources) {
  for (const auto& r : resources) {
    // The data come from a structure file: every string is checked against what is left.
    const uint8_t* p = r.fData.data();
    size_t size = r.fData.size();
    if (size < 2) continue;
    sWORD count = LoadPacked<sWORD>(p);
    size_t at = 2;
    auto group = std::make_unique<Group>();
    for (sWORD j = 1; j <= count && at < size; ++j) {
      size_t length = p[at];
      if (at + 1 + length > size) break;
      vkit::VString entry;
      MacStringToVString(p + at + 1, sLONG(length), entry);
      at += 1 + length;
      vkit::VIndex colon = entry.FindUniChar(':');
      if (colon < 1) continue;  // skipped, but it keeps its index
      _AddOneConstant(*group, r.fID, j, entry.GetSubString(1, colon - 1),
                      entry.GetSubString(colon + 1, entry.GetLength() - colon), true);
    }
    vkit::VString name;
    MacStringToVString(r.fName.data(), sLONG(r.fName.size()), name);
    _AddGroup(std::move(group), name, r.fID);
  }
}

void VQ7ConstantList::_AddOneConstant(Group& group, sWORD groupID, sWORD index, const vkit::VString& name,
                                      const vkit::VString& valueText, bool fromResources) {
  vkit::VIndex colon = valueText.FindRawReverse(vkit::VString(":"));
  std::unique_ptr<vkit::VValueSingle> value;
  if (colon < 1) {
    if (fromResources) {
      auto* v = new vkit::VLong;
      v->FromLong(valueText.GetLong());
      value.reset(v);
    } else {
      value.reset(vkit::ParseXMLValue(valueText));
    }
  } else if (!fromResources && colon != valueText.GetLength() - 1) {
    value.reset(new vkit::VString(valueText));
  } else if (colon < valueText.GetLength()) {
    value.reset(TypedValue(valueText.GetSubString(1, colon - 1), valueText.GetUniChar(colon + 1)));
  }
  if (!value) return;

  sLONG id;
  if (groupID < kNamedGroupID) {
    id = sLONG(groupID) * 65536 + index;
  } else {
    if (fByName.count(name)) return;
    id = sWORD(++fNextID);
  }
  if (fByID.count(id)) return;
  auto constant = std::make_unique<VQ7Constant>(name, id, groupID, index, value.release());
  group.push_back(constant.get());
  fByName.emplace(name, constant.get());
  fByID.emplace(id, std::move(constant));
}

void VQ7ConstantList::_AddGroup(std::unique_ptr<Group> group, const vkit::VString& name, sWORD groupID) {
  fGroupsByID.emplace(groupID, group.get());
  fGroupsByName.emplace(name, group.get());
  fGroups.push_back(std::move(group));
}

const VQ7Constant* VQ7ConstantList::GetFromToken(const uint8_t* token) const {
  if (!token || token[0] != kTokenConstant) return nullptr;
  if (IsBinaryConstantToken(token))
    return GetFromID(sLONG(LoadPacked<sWORD>(token + 4)) * 65536 + LoadPacked<sWORD>(token + 6));
  vkit::VString name;
  TokenNameToVString(token + 2, name);
  return GetFromName(name);
}

const VQ7Constant* VQ7ConstantList::GetFromName(const vkit::VString& name) const {
  auto it = fByName.find(name);
  return it == fByName.end() ? nullptr : it->second;
}

const VQ7Constant* VQ7ConstantList::GetFromID(sLONG id) const {
  auto it = fByID.find(id);
  return it == fByID.end() ? nullptr : it->second.get();
}

bool VQ7ConstantList::BuildTokenFromName(const vkit::VString& name, uint8_t* token) const {
  const VQ7Constant* c = GetFromName(name);
  if (c) c->BuildToken(token);
  return c != nullptr;
}

bool VQ7ConstantList::GetNameFromValue(sWORD group, sLONG value, vkit::VString& outName) const {
  const Group* g = GetFirstGroupContentsByResourceID(group);
  if (!g) return false;
  for (const VQ7Constant* c : *g) {
    const vkit::VValueSingle* v = c->GetValue();
    if (v && v->GetValueKind() == vkit::VK_LONG && v->GetLong() == value) {
      outName = c->GetName();
      return true;
    }
  }
  return false;
}

void VQ7ConstantList::FindBeginsWith(const vkit::VString& prefix, std::vector<vkit::VString>& outNames) const {
  for (auto& [name, c] : fByName)
    if (name.BeginsWith(prefix, false)) outNames.push_back(name);
}

void VQ7ConstantList::GetGroupNames(std::vector<vkit::VString>& outNames) const {
  for (auto& [name, g] : fGroupsByName) outNames.push_back(name);
}

const VQ7ConstantList::Group* VQ7ConstantList::GetGroupContents(const vkit::VString& name) const {
  auto it = fGroupsByName.find(name);
  return it == fGroupsByName.end() ? nullptr : it->second;
}

const VQ7ConstantList::Group* VQ7ConstantList::GetFirstGroupContentsByResourceID(sWORD id) const {
  auto it = fGroupsByID.find(id);
  return it == fGroupsByID.end() ? nullptr : it->second;
}

}  // namespace q7
