#include "platform/application/VLocalizationTable.h"

#include "platform/application/VApplicationErrors.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VBagXML.h"

namespace vkit {

namespace {

const VString kStrSharpRestype("x-STR#");
constexpr int kMaxGroupDepth = 32;

VError Bad(const VString& sourceName, const VString& what) {
  return ThrowError(VE_LOCALIZATION_BAD_XLIFF, sourceName, what);
}

// A whole decimal number, nothing else (no sign, no blanks), below 2^31.
bool ParseNumber(const VString& text, sLONG& out) {
  if (text.IsEmpty() || text.GetLength() > 9) return false;
  sLONG v = 0;
  for (UniChar c : text.View()) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + sLONG(c - '0');
  }
  out = v;
  return true;
}

VString Attribute(const VValueBag& bag, const char* name) {
  VString v;
  bag.GetString(VString(name), v);
  return v;
}

VString ElementText(const VValueBag* bag) {
  VString v;
  if (bag) bag->GetString(VValueBag::CDataAttributeName(), v);
  return v;
}

// The unit's text: its target, or its source when the target is missing or empty.
bool UnitText(const VValueBag& unit, VString& out) {
  VValueBag* target = unit.GetUniqueElement(VString("target"));
  VValueBag* source = unit.GetUniqueElement(VString("source"));
  if (!source) return false;
  out = ElementText(target);
  if (out.IsEmpty()) out = ElementText(source);
  return true;
}

VString UnitName(const VValueBag& unit) {
  VString name = Attribute(unit, "resname");
  return name.IsEmpty() ? Attribute(unit, "id") : name;
}

}  // namespace

VError VLocalizationTable::_ReadUnits(const VValueBag& parent, Content& into, const VString& sourceName) {
  if (const VBagArray* units = parent.GetElements(VString("trans-unit"))) {
    for (auto& unit : *units) {
      VString name = UnitName(*unit), text;
      if (!UnitText(*unit, text))
        return Bad(sourceName, VString("the trans-unit \"") + name + VString("\" has no source"));
      if (!name.IsEmpty()) into.fStrings.emplace(name, text);
    }
  }
  return VE_OK;
}

VError VLocalizationTable::_ReadGroup(const VValueBag& group, Content& into, const VString& sourceName, int depth) {
  if (depth > kMaxGroupDepth) return Bad(sourceName, VString("groups are nested too deep"));
  VString restype = Attribute(group, "restype"), resname = Attribute(group, "resname");
  if (restype.EqualToStringRaw(kStrSharpRestype)) {
    sLONG list = 0;
    if (!ParseNumber(resname, list))
      return Bad(sourceName, VString("the string list \"") + resname + VString("\" is not numbered"));
    auto& items = into.fStrSharp[list];
    if (const VBagArray* units = group.GetElements(VString("trans-unit"))) {
      for (auto& unit : *units) {
        sLONG index = 0;
        VString name = Attribute(*unit, "resname"), text;
        if (!ParseNumber(name, index) || index < 1)
          return Bad(sourceName, VString("an item of the string list ") + resname + VString(" has the index \"") +
                                     name + VString("\", not a number from 1"));
        if (!UnitText(*unit, text))
          return Bad(sourceName, VString("the item ") + name + VString(" of the string list ") + resname +
                                     VString(" has no source"));
        items.emplace(index, text);
      }
    }
  } else {
    if (VError err = _ReadUnits(group, into, sourceName); err != VE_OK) return err;
    if (!resname.IsEmpty() && !into.fGroups.count(resname)) {
      std::vector<VString> texts;
      if (const VBagArray* units = group.GetElements(VString("trans-unit")))
        for (auto& unit : *units) {
          VString text;
          UnitText(*unit, text);
          texts.push_back(text);
        }
      into.fGroups.emplace(resname, std::move(texts));
    }
  }
  if (!restype.IsEmpty()) into.fGroupBags.emplace_back(restype, VRefPtr<VValueBag>(const_cast<VValueBag*>(&group)));
  if (const VBagArray* groups = group.GetElements(VString("group")))
    for (auto& inner : *groups)
      if (VError err = _ReadGroup(*inner, into, sourceName, depth + 1); err != VE_OK) return err;
  return VE_OK;
}

VError VLocalizationTable::LoadXLIFF(std::string_view bytes, const VString& sourceName) {
  VValueBagPtr doc(new VValueBag, true);
  if (LoadBagFromXML(bytes, VString("xliff"), *doc) != VE_OK)
    return Bad(sourceName, VString("not an XLIFF document (see the XML error)"));
  const VBagArray* files = doc->GetElements(VString("file"));
  if (!files || files->IsEmpty()) return Bad(sourceName, VString("no <file> element"));
  Content content;
  for (auto& file : *files) {
    VValueBag* body = file->GetUniqueElement(VString("body"));
    if (!body) return Bad(sourceName, VString("a <file> element without <body>"));
    if (VError err = _ReadUnits(*body, content, sourceName); err != VE_OK) return err;
    if (const VBagArray* groups = body->GetElements(VString("group")))
      for (auto& group : *groups)
        if (VError err = _ReadGroup(*group, content, sourceName, 0); err != VE_OK) return err;
  }
  // What is already there wins: files are loaded most wanted first.
  for (auto& [key, text] : content.fStrings) fContent.fStrings.emplace(key, std::move(text));
  for (auto& [list, items] : content.fStrSharp)
    for (auto& [index, text] : items) fContent.fStrSharp[list].emplace(index, std::move(text));
  for (auto& [name, texts] : content.fGroups) fContent.fGroups.emplace(name, std::move(texts));
  for (auto& g : content.fGroupBags) fContent.fGroupBags.push_back(std::move(g));
  return VE_OK;
}

bool VLocalizationTable::GetString(const VString& key, VString& outText) const {
  auto it = fContent.fStrings.find(key);
  if (it == fContent.fStrings.end()) return false;
  outText = it->second;
  return true;
}

bool VLocalizationTable::GetStrSharp(sLONG list, sLONG index, VString& outText) const {
  auto l = fContent.fStrSharp.find(list);
  if (l == fContent.fStrSharp.end()) return false;
  auto i = l->second.find(index);
  if (i == l->second.end()) return false;
  outText = i->second;
  return true;
}

void VLocalizationTable::MergeStrSharpList(sLONG list, std::map<sLONG, VString>& ioItems) const {
  auto l = fContent.fStrSharp.find(list);
  if (l == fContent.fStrSharp.end()) return;
  for (auto& [index, text] : l->second) ioItems.emplace(index, text);
}

bool VLocalizationTable::GetGroupStrings(const VString& groupName, std::vector<VString>& outTexts) const {
  auto it = fContent.fGroups.find(groupName);
  if (it == fContent.fGroups.end()) return false;
  outTexts = it->second;
  return true;
}

void VLocalizationTable::GetGroupBagsByRestype(const VString& restype, std::vector<VRefPtr<VValueBag>>& outBags) const {
  for (auto& [type, bag] : fContent.fGroupBags)
    if (type.EqualToStringRaw(restype)) outBags.push_back(bag);
}

}  // namespace vkit
