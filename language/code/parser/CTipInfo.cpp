#include "language/code/parser/CTipInfo.h"

#include <algorithm>

namespace q7 {

CTipInfoArray* CTipInfoArray::Clone() const {
  auto* copy = new CTipInfoArray();
  for (const auto& tip : fTips) copy->AddTip(tip->Clone());
  return copy;
}

void CTipInfoArray::RemoveTip(size_t index) {
  if (index < fTips.size()) fTips.erase(fTips.begin() + std::ptrdiff_t(index));
}

bool CTipInfoArray::Contains(const vkit::VString& text, bool diacriticSensitive) const {
  return std::any_of(fTips.begin(), fTips.end(),
                     [&](const auto& tip) { return tip->GetDisplayText().EqualToString(text, diacriticSensitive); });
}

void CTipInfoArray::Sort() {
  std::stable_sort(fTips.begin(), fTips.end(), [](const auto& a, const auto& b) {
    return a->GetDisplayText().CompareToString(b->GetDisplayText(), false) < 0;
  });
}

void CTipInfoArray::Unique() {
  auto last = std::unique(fTips.begin(), fTips.end(), [](const auto& kept, const auto& next) {
    return kept->GetDisplayText().EqualToString(next->GetDisplayText(), false);
  });
  fTips.erase(last, fTips.end());
}

}  // namespace q7
