#include "language/engine/catalogue/VMapConstantContent.h"

#include <algorithm>

#include "language/values/constants/VQ7ConstantsManager.h"

namespace q7 {

namespace {
constexpr vkit::sLONG kMaxThemeSize = 32767;
}

void VMapConstantContent::GetConstants(const TableNamesProvider& tables, vkit::VString& out) {
  std::vector<vkit::VString> names;
  if (fTableList) {
    if (tables) tables(names);
  } else {
    VQ7ConstantsManager* constants = VQ7ConstantsManager::Get();
    if (fTheme != 0 && fEntries.empty() && !fThemeLoaded) {
      fThemeLoaded = true;
      vkit::VString name;
      for (vkit::sLONG i = 1; i <= kMaxThemeSize && constants->GetName(vkit::sWORD(fTheme), vkit::sWORD(i), name); ++i)
        fEntries.emplace_back(fTheme, i);
    }
    for (auto& [theme, constant] : fEntries) {
      vkit::VString name;
      if (constants->GetName(vkit::sWORD(theme), vkit::sWORD(constant), name)) names.push_back(name);
    }
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const vkit::VString& a, const vkit::VString& b) { return a.CompareToString(b) < 0; });
  out.Clear();
  for (const vkit::VString& name : names) out.AppendString(name).AppendUniChar(u'|');
}

}  // namespace q7
