#include "data/process/ArrayTransfers.h"

#include <memory>

#include "data/language/VDBBaseContext.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {

// The arrays of one transfer, freed whatever happens.
struct TransferArrays {
  std::vector<FieldAndSourceArray> fList;
  std::vector<std::unique_ptr<champvar>> fCells;
  ~TransferArrays() {
    for (auto& c : fCells) DisposeCV(*c);
  }
  champvar* Add(VDBQ7TableProxy* table, sWORD field) {
    fCells.push_back(std::make_unique<champvar>());
    BuildEmptyCV(kCV_Undefined, 0, *fCells.back());
    fList.push_back({fCells.back().get(), table, field, {}});
    return fCells.back().get();
  }
};

VDBTableContext* TableContextOf(VDBLanguageContext* language, VDBQ7TableProxy* table) {
  auto* base = language ? static_cast<VDBBaseContext*>(language->GetBaseContext()) : nullptr;
  return base ? base->GetTableContext(table, true) : nullptr;
}

bool Fail(VDBLanguageContext* language, sWORD error, VDBQ7TableProxy* table) {
  SyntaxError(language, error, table ? table->GetTableNo() : 0);
  return false;
}

}  // namespace

sWORD VArrayToSelectionSettings::CheckSourceAndField(VDataSource* source, VDBQ7TableProxy* table, sWORD field) {
  if (!source) return kErrQ7_ArrayCannotFeedField;
  const uint8_t fieldKind = GetFieldKind(table, field);
  const uint8_t arrayKind = source->GetValueKind();
  bool compatible;
  if (fieldKind == kFieldBlob) compatible = CompatibleKindForArray(arrayKind, kCV_Picture);
  else compatible = CompatibleKindForArray(arrayKind, fieldKind == kFieldFloat ? uint8_t(kCV_Real) : fieldKind);
  if (compatible) return 0;
  if (fieldKind == kFieldReal || fieldKind == kFieldInteger || fieldKind == kFieldLongInteger)
    return kErrQ7_ArrayCannotFeedNumber;
  if (fieldKind == 20 || fieldKind == 41) return kErrQ7_ArrayCannotFeedPointerField;
  return kErrQ7_ArrayCannotFeedField;
}

sWORD VArrayToSelectionSettings::Add(VDataSource* source, VDBQ7TableProxy* table, sWORD field) {
  if (sWORD error = CheckSourceAndField(source, table, field)) return error;
  fEntries.push_back({vkit::VRefPtr<VDataSource>(source), table, field});
  return 0;
}

bool VArrayToSelectionSettings::Perform(VDBLanguageContext* language, bool firstOption, bool secondOption) {
  if (fEntries.empty() || !fEntries.front().fTable) return false;
  VDBQ7TableProxy* table = fEntries.front().fTable;
  TransferArrays arrays;
  sLONG count = -1;
  for (const Entry& e : fEntries) {
    if (e.fTable != table) continue;
    if (sWORD error = CheckSourceAndField(e.fSource.Get(), e.fTable, e.fField)) return Fail(language, error, table);
    champvar* cell = arrays.Add(e.fTable, e.fField);
    if (e.fSource->GetValue(*cell) != 0) return Fail(language, kErrQ7_OutOfMemory, table);
    if (count == -1) count = cell->GetCount();
    else if (cell->GetCount() != count) return Fail(language, kErrQ7_ArraySizesDiffer, table);
  }
  VDBTableContext* context = TableContextOf(language, table);
  if (!context) return false;
  context->UnloadCurrentRecord(false);
  context->ArraysToSelection(language, arrays.fList, firstOption, secondOption);
  return true;
}

sWORD VSelectionToArraySettings::Add(VDataSource* source, VDBQ7TableProxy* table, sWORD field) {
  if (!source) return kErrQ7_ArrayCannotFeedField;
  fEntries.push_back({vkit::VRefPtr<VDataSource>(source), table, field});
  return 0;
}

bool VSelectionToArraySettings::Perform(VDBLanguageContext* language, sLONG from, sLONG to) {
  if (fEntries.empty() || !fEntries.front().fTable) return false;
  TransferArrays arrays;
  for (const Entry& e : fEntries) {
    // The field's value kind; a 64-bit integer fills reals, record numbers 32-bit integers.
    sWORD length = 0;
    uint8_t kind = e.fField == 0 ? uint8_t(kCV_Long) : GetFieldKind(e.fTable, e.fField, &length, true);
    if (kind == kCV_Long8) kind = kCV_Real;
    if (kind == kCV_String) length = 0;
    champvar* cell = arrays.Add(e.fTable, e.fField);
    if (!GuessBestArrayKind(kind, length) || NewArray(*cell, kind, length, 0) != 0)
      return Fail(language, kErrQ7_ArraySizesDiffer, e.fTable);
  }
  VDBTableContext* context = TableContextOf(language, fEntries.front().fTable);
  if (!context) return false;
  context->UnloadCurrentRecord(true);
  const bool done = context->SelectionToArrays(arrays.fList, from, to);
  // Every array goes back to its source, which takes it over.
  for (size_t i = 0; i < fEntries.size(); ++i) {
    fEntries[i].fSource->SetValue(*arrays.fCells[i]);
    BuildEmptyCV(kCV_Undefined, 0, *arrays.fCells[i]);
  }
  return done;
}

}  // namespace q7
