#include "data/process/ProcessSets.h"

#include "language/engine/context/VDBLanguageContext.h"

namespace q7 {

namespace {
template <class List>
List* GetList(VDBLanguageContext* language, ESlot slot, bool create) {
  if (!language) return nullptr;
  auto* list = dynamic_cast<List*>(language->GetSlot(slot, false));
  if (list || !create) return list;
  vkit::VRefPtr<List> made = vkit::AdoptRef(new List());
  language->SetSlot(slot, made.Get());
  return made.Get();
}
}  // namespace

VNamedSetList* GetProcessSetList(VDBLanguageContext* language, bool create) {
  return GetList<VNamedSetList>(language, ESlot::NamedSets, create);
}

VNamedSelectionList* GetProcessSelectionList(VDBLanguageContext* language, bool create) {
  return GetList<VNamedSelectionList>(language, ESlot::NamedSelections, create);
}

}  // namespace q7
