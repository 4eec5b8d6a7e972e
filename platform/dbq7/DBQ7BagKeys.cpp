#include "platform/dbq7/DBQ7BagKeys.h"

#include <algorithm>
#include <vector>

namespace vkit {

namespace DBQ7BagKeys {

const DBQ7BagOrderingRow ordering[] = {
    {&base, {&table, &relation, &index, &base_extra}},
    {&base_extra, {&temp_folder, &journal_file, &editor_base_info}},
    {&editor_base_info, {&color}},
    {&schema, {}},
    {&table, {&field, &table_extra}},
    {&table_extra, {&comment, &editor_table_info}},
    {&editor_table_info, {&color, &coordinates}},
    {&field, {&index_ref, &field_extra}},
    {&field_extra, {&qt_spatial_settings, &tip, &comment, &editor_field_info}},
    {&editor_field_info, {&color}},
    {&relation, {&related_field, &relation_extra}},
    {&related_field, {&field_ref}},
    {nullptr, {}},
};

}  // namespace DBQ7BagKeys

void DBQ7SortElements(VValueBag& bag, const VString& rootKey, const DBQ7BagOrderingRow* ordering) {
  const DBQ7BagOrderingRow* row = nullptr;
  for (const DBQ7BagOrderingRow* r = ordering; r && r->fElement; ++r)
    if (r->fElement->GetName() == rootKey) { row = r; break; }
  // Take every element list out, then put them back: listed children first.
  std::vector<std::pair<VString, std::vector<VValueBagPtr>>> lists;
  for (VIndex i = 1; i <= bag.GetElementNamesCount(); ++i) {
    VString name;
    const VBagArray* a = bag.GetNthElementNames(i, &name);
    std::vector<VValueBagPtr> bags;
    if (a) for (const auto& b : *a) bags.emplace_back(b.Get());
    lists.emplace_back(name, std::move(bags));
  }
  if (lists.empty()) return;
  std::vector<size_t> order;
  if (row)
    for (const StPackedDictionaryKey* child : row->fChildren)
      if (child)
        for (size_t i = 0; i < lists.size(); ++i)
          if (lists[i].first == child->GetName()) order.push_back(i);
  for (size_t i = 0; i < lists.size(); ++i)
    if (std::find(order.begin(), order.end(), i) == order.end()) order.push_back(i);
  for (const auto& [name, bags] : lists) bag.RemoveElements(name);
  for (size_t i : order)
    for (const VValueBagPtr& b : lists[i].second) {
      DBQ7SortElements(*b, lists[i].first, ordering);
      bag.AddElement(lists[i].first, b.Get());
    }
}

}  // namespace vkit
