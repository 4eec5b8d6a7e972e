// Loading the records that automatic relations link to a record, for the program to make
// current with it.
#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Relation.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7CachedRelatedRecord.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

namespace {

constexpr uint8_t kExcluded = 255;

uint8_t StateOf(const std::vector<uint8_t>& states, sLONG table) {
  return table >= 1 && size_t(table) <= states.size() ? states[size_t(table - 1)] : 1;
}

sLONG LockModeOf(uint8_t state) { return state == 0 ? DBQ7_ReadOnly : DBQ7_ReadWrite; }

bool Listed(const std::vector<CachedRelatedRecord>& list, sLONG table) {
  return std::any_of(list.begin(), list.end(), [&](const CachedRelatedRecord& c) { return c.fTable == table; });
}

// The many-to-one walk from one record: each automatic relation's "one" record, then its own.
VError WalkManyToOne(CDBQ7Record* record, const std::vector<uint8_t>& states, sLONG originTable,
                     std::vector<CachedRelatedRecord>& out) {
  CDBQ7BaseContext* context = record->GetContext();
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  record->GetTable()->GetRelationsStartingHere(relations);
  for (auto& rel : relations) {
    sLONG dest = rel->GetDestTable();
    if (dest == originTable || Listed(out, dest) || !context->IsRelationAutomatic(*rel, true)) continue;
    uint8_t state = StateOf(states, dest);
    if (state == kExcluded) continue;
    CDBQ7Table* destTable = context->GetBase()->GetTable(dest);
    if (!destTable) continue;
    VError err = VE_OK;
    CachedRelatedRecord entry;
    entry.fTable = dest;
    entry.fRecord = AdoptRef(rel->LoadOneRecord(record, LockModeOf(state), context, &err));
    if (err) return err;
    entry.fSelection = AdoptRef(destTable->NewSelection());
    if (entry.fRecord) entry.fSelection->BecomeSingle(entry.fRecord->GetID());
    CDBQ7Record* next = entry.fRecord.Get();
    out.push_back(std::move(entry));
    if (next)
      if ((err = WalkManyToOne(next, states, originTable, out))) return err;
  }
  return VE_OK;
}

// The value of a field as saved (none for a record never saved).
VError SavedValue(CDBQ7Record* record, sLONG field, VValueSinglePtr& out) {
  out.reset();
  if (record->IsNew()) return VE_OK;
  out.reset(DBQ7NewFieldValue(record->GetTable()->GetNthField(field)->GetTyp()));
  DBQ7Connection* conn = record->GetContext()->_GetConnection();
  if (!conn) return GetLastError();
  StDBQ7Statement st(conn->Prepare("SELECT " + CDBQ7Table::SqlColumn(field) + " FROM " +
                                   record->GetTable()->SqlName() + " WHERE rowid=?1"));
  if (!st) return GetLastError();
  sqlite3_bind_int64(st.Get(), 1, record->GetID());
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW) DBQ7ReadColumn(st.Get(), 0, *out);
  else if (rc == SQLITE_DONE) out.reset();
  else return conn->ThrowSqlite(rc);
  return VE_OK;
}

}  // namespace

VError CDBQ7Record::ActivateManyToOneLinks(std::vector<CachedRelatedRecord>& outRelated,
                                           const std::vector<uint8_t>& states) {
  std::vector<CachedRelatedRecord> found;
  if (VError err = WalkManyToOne(this, states, fTable->GetNum(), found)) return err;
  for (auto& c : found) outRelated.push_back(std::move(c));
  return VE_OK;
}

VError CDBQ7Record::ActivateOneToManyLinks(std::vector<CachedRelatedRecord>& outRelated,
                                           const std::vector<uint8_t>& states, CDBQ7Field* onlyField,
                                           bool useOldValue, bool allRelations) {
  if (onlyField && onlyField->GetOwner() != fTable) return ThrowError(VE_DBQ7_WRONG_FIELD);
  std::vector<VRefPtr<CDBQ7Relation>> relations;
  fTable->GetRelationsEndingHere(relations);
  std::vector<CachedRelatedRecord> found;
  for (auto& rel : relations) {
    sLONG source = rel->GetSourceTable();
    if (onlyField && rel->GetDestField() != onlyField->GetNum()) continue;
    if (source == fTable->GetNum() || Listed(found, source) || Listed(outRelated, source)) continue;
    if (!allRelations && !fContext->IsRelationAutomatic(*rel, false)) continue;
    uint8_t state = StateOf(states, source);
    if (state == kExcluded) continue;
    VError err = VE_OK;
    CachedRelatedRecord entry;
    entry.fTable = source;
    if (useOldValue) {
      VValueSinglePtr old;
      if ((err = SavedValue(this, rel->GetDestField(), old))) return err;
      entry.fSelection = AdoptRef(rel->RetainManySelectionForValue(old.get(), fContext.Get(), &err));
    } else {
      entry.fSelection = AdoptRef(rel->RetainManySelection(this, fContext.Get(), &err));
    }
    if (err) return err;
    if (entry.fSelection && entry.fSelection->CountRecordsInSelection() > 0) {
      entry.fRecord = AdoptRef(entry.fSelection->LoadRecord(1, LockModeOf(state), fContext.Get(), &err));
      if (err) return err;
    }
    found.push_back(std::move(entry));
  }
  for (auto& c : found) outRelated.push_back(std::move(c));
  return VE_OK;
}

VError CDBQ7Record::ActivateAutomaticLinks(std::vector<CachedRelatedRecord>& outRelated,
                                           const std::vector<uint8_t>& states) {
  std::vector<CachedRelatedRecord> found;
  if (VError err = ActivateManyToOneLinks(found, states)) return err;
  if (VError err = ActivateOneToManyLinks(found, states)) return err;
  for (auto& c : found) outRelated.push_back(std::move(c));
  return VE_OK;
}

}  // namespace vkit
