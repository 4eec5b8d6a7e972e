#include "platform/dbq7/CDBQ7Selection.h"

#include <algorithm>
#include <numeric>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/CDBQ7SortingCriteria.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7LanguageExpression.h"
#include "platform/dbq7/DBQ7Scan.h"

namespace vkit {

namespace {

constexpr sLONG kSelectionTag = sLONG(FourCC("Q7SL"));

CDBQ7Table* TableOf(CDBQ7BaseContext* context, sLONG number) {
  return context && context->GetBase() ? context->GetBase()->GetTable(number) : nullptr;
}

// The sort keys of one criterion, one entry per position of the selection.
struct KeyColumn {
  enum class Kind { kInteger, kReal, kText, kValue } fKind = Kind::kValue;
  bool fAscending = true;
  std::vector<uint8_t> fNull;
  std::vector<sLONG8> fInts;
  std::vector<Real> fReals;
  std::vector<std::u16string> fTexts;
  std::vector<VValueSinglePtr> fValues;

  void Resize(size_t n) {
    fNull.assign(n, 1);
    switch (fKind) {
      case Kind::kInteger: fInts.assign(n, 0); break;
      case Kind::kReal: fReals.assign(n, 0); break;
      case Kind::kText: fTexts.assign(n, {}); break;
      case Kind::kValue: fValues.clear(); fValues.resize(n); break;
    }
  }
  void Read(size_t i, sqlite3_stmt* s, int col) {
    if (sqlite3_column_type(s, col) == SQLITE_NULL) return;
    fNull[i] = 0;
    switch (fKind) {
      case Kind::kInteger: fInts[i] = sqlite3_column_int64(s, col); break;
      case Kind::kReal: fReals[i] = sqlite3_column_double(s, col); break;
      case Kind::kText: {
        const auto* p = static_cast<const char16_t*>(sqlite3_column_text16(s, col));
        fTexts[i].assign(p, size_t(sqlite3_column_bytes16(s, col) / 2));
        break;
      }
      case Kind::kValue: fValues[i].reset(DBQ7NewValueFromColumn(s, col)); break;
    }
  }
  int Compare(uint32_t a, uint32_t b) const {
    if (fNull[a] || fNull[b]) return int(fNull[b]) - int(fNull[a]);
    switch (fKind) {
      case Kind::kInteger: return fInts[a] < fInts[b] ? -1 : fInts[a] > fInts[b];
      case Kind::kReal: return fReals[a] < fReals[b] ? -1 : fReals[a] > fReals[b];
      case Kind::kText:
        return DBQ7CompareText(fTexts[a].data(), VIndex(fTexts[a].size()), fTexts[b].data(), VIndex(fTexts[b].size()));
      case Kind::kValue: return DBQ7CompareValues(fValues[a].get(), fValues[b].get());
    }
    return 0;
  }
};

KeyColumn::Kind KindForField(sWORD kind) {
  switch (kind) {
    case DBQ7_Bool: case DBQ7_Byte: case DBQ7_Word: case DBQ7_Long: case DBQ7_Long8: case DBQ7_Time:
    case DBQ7_Duration: case DBQ7_SubTable: case DBQ7_SubTableKey:
      return KeyColumn::Kind::kInteger;
    case DBQ7_Real: case DBQ7_Float: return KeyColumn::Kind::kReal;
    case DBQ7_String: case DBQ7_Text: case DBQ7_Object: return KeyColumn::Kind::kText;
    default: return KeyColumn::Kind::kValue;
  }
}

}  // namespace

sLONG CDBQ7Selection::GetRecordPos(sLONG recordNumber) const {
  auto it = std::find(fRecords.begin(), fRecords.end(), recordNumber);
  return it == fRecords.end() ? -1 : sLONG(it - fRecords.begin());
}

CDBQ7Record* CDBQ7Selection::LoadRecord(sLONG pos, sLONG lockMode, CDBQ7BaseContext* context, VError* outErr,
                                        bool* outReadOnly) {
  CDBQ7Table* table = TableOf(context, fTable);
  sLONG id = GetRecordID(pos);
  if (!table || id < 0) {
    VError err = ThrowError(table ? VE_DBQ7_RECORD_NOT_FOUND : VE_DBQ7_WRONG_TABLE);
    if (outErr) *outErr = err;
    return nullptr;
  }
  return table->LoadRecord(id, lockMode, context, outErr, outReadOnly);
}

CDBQ7Selection* CDBQ7Selection::Clone() const {
  auto* s = new CDBQ7Selection(fTable, fKind);
  s->fRecords = fRecords;
  return s;
}

CDBQ7Set* CDBQ7Selection::ToSet() const {
  auto* set = new CDBQ7Set(fTable);
  for (sLONG r : fRecords) set->Set(r);
  return set;
}

bool CDBQ7Selection::RemoveNthRecord(sLONG pos) {
  if (pos < 1 || size_t(pos) > fRecords.size()) return false;
  fRecords.erase(fRecords.begin() + (pos - 1));
  ++fStamp;
  return true;
}

VError CDBQ7Selection::SortSelectionOnOneField(CDBQ7Field* field, bool ascending, CDBQ7BaseContext* context) {
  CDBQ7SortingCriteria crit(fTable);
  if (!crit.AddCriterion(field, ascending)) return ThrowError(VE_DBQ7_WRONG_FIELD);
  return SortSelection(&crit, context);
}

VError CDBQ7Selection::SortSelection(CDBQ7SortingCriteria* criteria, CDBQ7BaseContext* context) {
  CDBQ7Table* table = TableOf(context, fTable);
  if (!table || !criteria || criteria->GetTableNum() != fTable) return ThrowError(VE_DBQ7_WRONG_TABLE);
  size_t n = fRecords.size();
  if (n < 2 || criteria->GetCriteria().empty()) return VE_OK;
  std::vector<KeyColumn> keys(criteria->GetCriteria().size());
  std::vector<sLONG> fields;
  std::vector<size_t> fieldKeys;
  for (size_t c = 0; c < keys.size(); ++c) {
    const auto& cr = criteria->GetCriteria()[c];
    keys[c].fAscending = cr.fAscending;
    if (cr.fField && cr.fJsonPath.empty()) {
      keys[c].fKind = KindForField(cr.fField->GetTyp());
      fields.push_back(cr.fField->GetNum());
      fieldKeys.push_back(c);
    }
    keys[c].Resize(n);
  }
  // Attribute paths: SQLite reads the value inside each record's JSON, the path bound.
  for (size_t c = 0; c < keys.size(); ++c) {
    const auto& cr = criteria->GetCriteria()[c];
    if (!cr.fField || cr.fJsonPath.empty()) continue;
    VError err = DBQ7ScanAttribute(table, fRecords, cr.fField->GetNum(), cr.fJsonPath, context,
                                   [&](size_t pos, sqlite3_stmt* e) { keys[c].Read(pos, e, 0); });
    if (err) return err;
  }
  if (!fields.empty()) {
    VError err = DBQ7ScanColumns(table, fRecords, fields, context, [&](size_t pos, sqlite3_stmt* s) {
      for (size_t k = 0; k < fieldKeys.size(); ++k) keys[fieldKeys[k]].Read(pos, s, int(k) + 1);
    });
    if (err) return err;
  }
  // Formula criteria: the program evaluates the formula for each record.
  for (size_t c = 0; c < keys.size(); ++c) {
    DBQ7LanguageExpression* expr = criteria->GetCriteria()[c].fExpression;
    if (!expr) continue;
    for (size_t i = 0; i < n; ++i) {
      VError err = VE_OK;
      VRefPtr<CDBQ7Record> rec = AdoptRef(table->LoadRecord(fRecords[i], DBQ7_ReadOnly, context, &err));
      if (!rec) continue;
      err = expr->Execute(context, rec.Get(), keys[c].fValues[i]);
      if (err) { expr->ResetSelectionsAndRecords(context); return ThrowError(err); }
      keys[c].fNull[i] = !keys[c].fValues[i] || keys[c].fValues[i]->IsNull();
    }
    expr->ResetSelectionsAndRecords(context);
  }
  std::vector<uint32_t> order(n);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
    for (const auto& k : keys) {
      int r = k.Compare(a, b);
      if (r != 0) return k.fAscending ? r < 0 : r > 0;
    }
    return false;
  });
  std::vector<sLONG> sorted(n);
  for (size_t i = 0; i < n; ++i) sorted[i] = fRecords[order[i]];
  fRecords.swap(sorted);
  ++fStamp;
  return VE_OK;
}

VError CDBQ7Selection::DeleteRecords(CDBQ7BaseContext* context, CDBQ7Set* outLocked) {
  CDBQ7Table* table = TableOf(context, fTable);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  VError first = VE_OK;
  for (sLONG r : fRecords) {
    StErrorContextInstaller quiet(false, true);
    VError err = table->DeleteRecord(r, context);
    if (err != VE_OK && err != VE_DBQ7_RECORD_NOT_FOUND) {
      if (outLocked) outLocked->Set(r);
      if (first == VE_OK) first = err;
    }
  }
  return first == VE_OK ? VE_OK : ThrowError(first);
}

VError CDBQ7Selection::GetDistinctValues(CDBQ7Field* field, CDBQ7BaseContext* context,
                                         std::vector<VValueSinglePtr>& outValues, std::vector<sLONG>* outCounts) {
  CDBQ7Table* table = TableOf(context, fTable);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (!field || field->GetOwner() != table) return ThrowError(VE_DBQ7_WRONG_FIELD);
  std::vector<VValueSinglePtr> all(fRecords.size());
  std::vector<uint8_t> found(fRecords.size(), 0);
  VError err = DBQ7ScanColumns(table, fRecords, {field->GetNum()}, context, [&](size_t pos, sqlite3_stmt* s) {
    all[pos].reset(DBQ7NewFieldValue(field->GetTyp()));
    DBQ7ReadColumn(s, 1, *all[pos]);
    found[pos] = 1;
  });
  if (err) return err;
  std::vector<VValueSinglePtr> values;
  for (size_t i = 0; i < all.size(); ++i)
    if (found[i] && !all[i]->IsNull()) values.push_back(std::move(all[i]));
  std::sort(values.begin(), values.end(), [](const VValueSinglePtr& a, const VValueSinglePtr& b) {
    return DBQ7CompareValues(a.get(), b.get()) < 0;
  });
  outValues.clear();
  if (outCounts) outCounts->clear();
  for (auto& v : values) {
    if (!outValues.empty() && DBQ7CompareValues(outValues.back().get(), v.get()) == 0) {
      if (outCounts) ++outCounts->back();
      continue;
    }
    outValues.push_back(std::move(v));
    if (outCounts) outCounts->push_back(1);
  }
  return VE_OK;
}

VError CDBQ7Selection::WriteToStream(VStream* s) const {
  s->PutLong(kSelectionTag);
  s->PutLong(fTable);
  s->PutLong(sLONG(fRecords.size()));
  for (sLONG r : fRecords) s->PutLong(r);
  return s->GetLastError();
}

CDBQ7Selection* CDBQ7Selection::ReadFromStream(VStream* s, VError* outErr) {
  sLONG tag = s->GetLong(), table = s->GetLong(), count = s->GetLong();
  VError err = s->GetLastError();
  if (err == VE_OK && (tag != kSelectionTag || table < 0 || count < 0 || sLONG8(count) * 4 > s->GetBytesLeft()))
    err = ThrowError(VE_DBQ7_BAD_STREAM);
  CDBQ7Selection* sel = nullptr;
  if (err == VE_OK) {
    sel = new CDBQ7Selection(table);
    sel->fRecords.resize(size_t(count));
    for (auto& r : sel->fRecords) {
      r = s->GetLong();
      if (r < 0) err = VE_DBQ7_BAD_STREAM;
    }
    if (err == VE_OK) err = s->GetLastError();
    if (err != VE_OK) { sel->Release(); sel = nullptr; err = ThrowError(err); }
  }
  if (outErr) *outErr = err;
  return sel;
}

}  // namespace vkit
