// The texts of one language, read from XLIFF 1.2 files:
// - keyed texts: every trans-unit by its resname (its id when it has none), outside string
//   lists; the first file that defines a key wins;
// - string lists: the groups of restype "x-STR#", whose resname is the list number and
//   whose trans-units' resnames are the 1-based item indexes;
// - named groups: the texts of a group's trans-units in order, by the group's resname;
// - group bags by restype: each <group> as a value bag (its attributes, its trans-units
//   as "trans-unit" elements with "source" and "target" elements), for callers that read
//   their own attributes ("qx:value", ...).
// A unit's text is its target's, or its source's when the target is missing or empty.
#pragma once

#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

class VLocalizationTable {
 public:
  // Adds one file's texts. A file that is not XML, or not usable XLIFF, adds nothing and
  // fails with VE_LOCALIZATION_BAD_XLIFF naming the source and what is wrong.
  VError LoadXLIFF(std::string_view bytes, const VString& sourceName);

  bool GetString(const VString& key, VString& outText) const;
  bool GetStrSharp(sLONG list, sLONG index, VString& outText) const;
  // Adds to ioItems the items of a string list it does not have yet (by index).
  void MergeStrSharpList(sLONG list, std::map<sLONG, VString>& ioItems) const;
  bool GetGroupStrings(const VString& groupName, std::vector<VString>& outTexts) const;
  // Appends the group bags of that restype (in load order).
  void GetGroupBagsByRestype(const VString& restype, std::vector<VRefPtr<VValueBag>>& outBags) const;

 private:
  struct Content;
  static VError _ReadGroup(const VValueBag& group, Content& into, const VString& sourceName, int depth);
  static VError _ReadUnits(const VValueBag& parent, Content& into, const VString& sourceName);

  struct Content {
    std::unordered_map<VString, VString, VStringHash> fStrings;
    std::map<sLONG, std::map<sLONG, VString>> fStrSharp;
    std::unordered_map<VString, std::vector<VString>, VStringHash> fGroups;
    std::vector<std::pair<VString, VRefPtr<VValueBag>>> fGroupBags;  // restype, bag
  };
  Content fContent;
};

}  // namespace vkit
