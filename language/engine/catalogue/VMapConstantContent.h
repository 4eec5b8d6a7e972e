// One list of smart constants: the table names of the database, the whole content of a
// constant theme, or hand-picked constants (theme, position in the theme).
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/bedrock/text/VString.h"

namespace q7 {

// Gives the decorated names of the database's tables, in table-number order, deleted
// tables left out.
using TableNamesProvider = std::function<void(std::vector<vkit::VString>&)>;

class VMapConstantContent {
 public:
  VMapConstantContent(bool tableList, vkit::sLONG theme) : fTableList(tableList), fTheme(tableList ? 0 : theme) {}
  void AddEntry(vkit::sLONG theme, vkit::sLONG constant) { fEntries.emplace_back(theme, constant); }
  bool IsTableList() const { return fTableList; }
  vkit::sLONG GetTheme() const { return fTheme; }
  size_t GetEntryCount() const { return fEntries.size(); }
  // The names sorted, each followed by "|"; empty when there is none.
  void GetConstants(const TableNamesProvider& tables, vkit::VString& out);

 private:
  bool fTableList;
  vkit::sLONG fTheme;
  std::vector<std::pair<vkit::sLONG, vkit::sLONG>> fEntries;
  bool fThemeLoaded = false;
};

}  // namespace q7
