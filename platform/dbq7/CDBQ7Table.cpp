#include "platform/dbq7/CDBQ7Table.h"

#include "platform/dbq7/CDBQ7ColumnFormula.h"
#include "platform/dbq7/CDBQ7QueryText.h"
#include "platform/system/VProgressIndicator.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7Journal.h"
#include "platform/dbq7/DBQ7Scan.h"
#include "platform/dbq7/DBQ7TriggerManager.h"

namespace vkit {

namespace {
void SetErr(VError* out, VError err) { if (out) *out = err; }

}  // namespace

CDBQ7Table::CDBQ7Table(CDBQ7Base* base, const DBQ7TableDef& def) : fBase(base), fDef(def) {
  fDef.fFields.clear();
  fFields.resize(1);
}

void CDBQ7Table::_AddField(CDBQ7Field* field) {
  size_t n = size_t(field->GetNum());
  if (fFields.size() <= n) fFields.resize(n + 1);
  fFields[n].Set(field);
  fDef.fFields.push_back(field->GetDefinition());
  fInsertSql.clear(); fUpdateSql.clear(); fSelectSql.clear();
}

CDBQ7Field* CDBQ7Table::RetainNthField(sLONG n) const {
  CDBQ7Field* f = GetNthField(n);
  if (f) f->Retain();
  return f;
}

CDBQ7Field* CDBQ7Table::FindField(const VString& name) const {
  for (const auto& f : fFields)
    if (f && f->GetName().EqualToString(name, false)) return f.Get();
  return nullptr;
}

void CDBQ7Table::GetFieldsStamps(std::vector<sLONG>& out) const {
  out.clear();
  for (size_t i = 1; i < fFields.size(); ++i) out.push_back(fFields[i] ? fFields[i]->GetStamp() : 0);
}

void CDBQ7Table::_BumpNextRecordNumber(sLONG used) {
  sLONG cur = fNextNumber.load();
  while (cur <= used && !fNextNumber.compare_exchange_weak(cur, used + 1)) {}
}

const std::string& CDBQ7Table::_InsertSql() {
  if (fInsertSql.empty()) {
    std::string cols = "rowid", vals = "?1";
    for (sLONG f = 1; f <= CountFields(); ++f) {
      cols += "," + SqlColumn(f);
      vals += ",?" + std::to_string(f + 1);
    }
    fInsertSql = "INSERT INTO " + SqlName() + "(" + cols + ") VALUES(" + vals + ")";
  }
  return fInsertSql;
}

const std::string& CDBQ7Table::_UpdateSql() {
  if (fUpdateSql.empty()) {
    std::string set;
    for (sLONG f = 1; f <= CountFields(); ++f) set += (f > 1 ? "," : "") + SqlColumn(f) + "=?" + std::to_string(f + 1);
    fUpdateSql = CountFields() == 0 ? "SELECT ?1" : "UPDATE " + SqlName() + " SET " + set + " WHERE rowid=?1";
  }
  return fUpdateSql;
}

const std::string& CDBQ7Table::_SelectSql() {
  if (fSelectSql.empty()) {
    std::string cols = "rowid";
    for (sLONG f = 1; f <= CountFields(); ++f) cols += "," + SqlColumn(f);
    fSelectSql = "SELECT " + cols + " FROM " + SqlName() + " WHERE rowid=?1";
  }
  return fSelectSql;
}

sLONG8 CDBQ7Table::CountRecordsInTable(CDBQ7BaseContext* context, VError* outErr) {
  DBQ7Connection* conn = context ? context->_GetConnection() : nullptr;
  if (!conn) { SetErr(outErr, context ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return 0; }
  sLONG8 n = 0;
  SetErr(outErr, conn->QueryInteger("SELECT count(*) FROM " + SqlName(), n));
  return n;
}

CDBQ7Record* CDBQ7Table::NewRecord(CDBQ7BaseContext* context, VError* outErr, CDBQ7Record* reusable) {
  if (!context || context->GetBase() != fBase) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  if (!fBase->IsDataOpen()) { SetErr(outErr, ThrowError(VE_DBQ7_NO_DATA_FILE)); return nullptr; }
  if (fBase->IsReadOnly()) { SetErr(outErr, ThrowError(VE_DBQ7_FILE_READ_ONLY)); return nullptr; }
  SetErr(outErr, VE_OK);
  if (reusable && reusable->GetTable() == this && reusable->GetRefCount() == 1 && reusable->_RecycleAsNew(context)) {
    reusable->Retain();
    return reusable;
  }
  return new CDBQ7Record(this, context, -1, true, false, false);
}

CDBQ7Record* CDBQ7Table::LoadRecord(sLONG recordNumber, sLONG lockMode, CDBQ7BaseContext* context, VError* outErr,
                                    bool* outReadOnly) {
  if (!context || context->GetBase() != fBase) { SetErr(outErr, ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  if (recordNumber < 0) { SetErr(outErr, ThrowError(VE_DBQ7_RECORD_NOT_FOUND)); return nullptr; }
  DBQ7Connection* conn = context->_GetConnection();
  if (!conn) { SetErr(outErr, GetLastError()); return nullptr; }
  bool wantLock = (lockMode == DBQ7_ReadWrite || lockMode == DBQ7_QueryLock) && !fBase->IsReadOnly();
  bool locked = wantLock && fBase->_LockRecord(GetNum(), recordNumber, context) == VE_OK;
  bool readOnly = !locked;
  if (outReadOnly) *outReadOnly = readOnly;
  StDBQ7Statement st(conn->Prepare(_SelectSql()));
  if (!st) {
    if (locked) fBase->_UnlockRecord(GetNum(), recordNumber, context);
    SetErr(outErr, GetLastError());
    return nullptr;
  }
  sqlite3_bind_int64(st.Get(), 1, recordNumber);
  int rc = sqlite3_step(st.Get());
  if (rc != SQLITE_ROW) {
    if (locked) fBase->_UnlockRecord(GetNum(), recordNumber, context);
    SetErr(outErr, rc == SQLITE_DONE ? ThrowError(VE_DBQ7_RECORD_NOT_FOUND, VString::FromLongValue(recordNumber))
                                     : conn->ThrowSqlite(rc));
    return nullptr;
  }
  auto* rec = new CDBQ7Record(this, context, recordNumber, false, readOnly, locked);
  auto& values = rec->_Values();
  for (size_t f = 1; f < values.size(); ++f) DBQ7ReadColumn(st.Get(), int(f), *values[f]);
  SetErr(outErr, VE_OK);
  return rec;
}

VError CDBQ7Table::DeleteRecord(sLONG recordNumber, CDBQ7BaseContext* context) {
  if (!context || context->GetBase() != fBase) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  if (fBase->IsReadOnly()) return ThrowError(VE_DBQ7_FILE_READ_ONLY);
  if (fBase->_LockRecord(GetNum(), recordNumber, context) != VE_OK)
    return ThrowError(VE_DBQ7_RECORD_LOCKED, VString::FromLongValue(recordNumber));
  VError err = VE_OK;
  if (DBQ7TriggerManager* tm = fBase->GetTriggerManager()) {
    if (tm->IsTriggerExisting(DBQ7_DeleteRecord, GetNum())) {
      VRefPtr<CDBQ7Record> rec = AdoptRef(LoadRecord(recordNumber, DBQ7_ReadWrite, context, &err));
      if (rec) err = tm->CallTrigger(DBQ7_DeleteRecord, rec.Get(), context);
      if (err) err = ThrowError(VE_DBQ7_CANNOT_DELETE_RECORD, VString::FromLongValue(recordNumber));
    }
  }
  sLONG table = GetNum();
  if (err == VE_OK) {
    err = context->_ExecWrite(
        [&](DBQ7Connection& conn) -> VError {
          StDBQ7Statement st(conn.Prepare("DELETE FROM " + SqlName() + " WHERE rowid=?1"));
          if (!st) return GetLastError();
          sqlite3_bind_int64(st.Get(), 1, recordNumber);
          int rc = sqlite3_step(st.Get());
          if (rc != SQLITE_DONE) return conn.ThrowSqlite(rc);
          if (sqlite3_changes(conn.Get()) == 0) return ThrowError(VE_DBQ7_RECORD_NOT_FOUND, VString::FromLongValue(recordNumber));
          return VE_OK;
        },
        [&](std::string& op) { DBQ7Journal::EncodeDelete(op, table, recordNumber); });
  }
  uint64_t key = CDBQ7Base::_LockKey(table, recordNumber);
  if (!context->_KeepLockUntilTransactionEnd(key)) fBase->_UnlockRecordKey(key);
  return err;
}

VError CDBQ7Table::Truncate(CDBQ7BaseContext* context) {
  if (!context || context->GetBase() != fBase) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  if (context->IsTransactionActive()) return ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("truncate in a transaction"));
  if (fBase->IsReadOnly()) return ThrowError(VE_DBQ7_FILE_READ_ONLY);
  sLONG table = GetNum();
  return context->_ExecWrite(
      [&](DBQ7Connection& conn) { return conn.Exec("DELETE FROM " + SqlName()); },
      [&](std::string& op) { DBQ7Journal::EncodeTruncate(op, table); });
}

VError CDBQ7Table::Truncate(CDBQ7BaseContext* context, VProgressIndicator* progress) {
  if (!progress) return Truncate(context);
  if (!context || context->GetBase() != fBase) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  if (context->IsTransactionActive()) return ThrowError(VE_DBQ7_INVALID_ARGUMENT, VString("truncate in a transaction"));
  if (fBase->IsReadOnly()) return ThrowError(VE_DBQ7_FILE_READ_ONLY);
  sLONG table = GetNum();
  // Deleted in batches so that the progress moves; all of it is one transaction, so that a
  // stop leaves the table as it was.
  constexpr sLONG8 kBatch = 4096;
  return context->_ExecWrite(
      [&](DBQ7Connection& conn) {
        sLONG8 total = 0;
        if (VError err = conn.QueryInteger("SELECT count(*) FROM " + SqlName(), total)) return err;
        // A savepoint of its own: without a journal the write runs without a transaction around it.
        if (VError err = conn.Exec("SAVEPOINT \"q7_truncate\"")) return err;
        progress->BeginSession(total, VString("Deleting records"), true);
        VError err = VE_OK;
        sLONG8 done = 0;
        const std::string sql = "DELETE FROM " + SqlName() + " WHERE rowid IN (SELECT rowid FROM " + SqlName() +
                                " LIMIT " + std::to_string(kBatch) + ")";
        while (done < total) {
          if (progress->IsInterrupted()) { err = ThrowError(VE_DBQ7_ACTION_CANCELLED); break; }
          if ((err = conn.Exec(sql))) break;
          sLONG8 n = sqlite3_changes64(conn.Get());
          if (n == 0) break;
          done += n;
          if (!progress->Progress(done)) { err = ThrowError(VE_DBQ7_ACTION_CANCELLED); break; }
        }
        progress->EndSession();
        if (err) {
          StErrorContextInstaller quiet(false, true);
          conn.Exec("ROLLBACK TO \"q7_truncate\"");
          conn.Exec("RELEASE \"q7_truncate\"");
          return err;
        }
        return conn.Exec("RELEASE \"q7_truncate\"");
      },
      [&](std::string& op) { DBQ7Journal::EncodeTruncate(op, table); });
}

CDBQ7ColumnFormula* CDBQ7Table::NewColumnFormula() { return new CDBQ7ColumnFormula(this); }

sLONG8 CDBQ7Table::GetNextSequenceNumber(CDBQ7BaseContext* context, VError* outErr) {
  DBQ7Connection* conn = context ? context->_GetConnection() : nullptr;
  if (!conn) { SetErr(outErr, GetLastError() ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return 0; }
  StDBQ7Statement st(conn->Prepare(
      "INSERT INTO q7_sequence(tbl,next) VALUES(?1,2) ON CONFLICT(tbl) DO UPDATE SET next=next+1 RETURNING next-1"));
  if (!st) { SetErr(outErr, GetLastError()); return 0; }
  sqlite3_bind_int(st.Get(), 1, GetNum());
  int rc = sqlite3_step(st.Get());
  if (rc != SQLITE_ROW) { SetErr(outErr, conn->ThrowSqlite(rc)); return 0; }
  sLONG8 n = sqlite3_column_int64(st.Get(), 0);
  sqlite3_step(st.Get());
  SetErr(outErr, VE_OK);
  return n;
}

sLONG CDBQ7Table::WhoLockedRecord(sLONG recordNumber, CDBQ7BaseContext* context, VUUID* outContextID,
                                  std::vector<std::pair<VString, VString>>* outInfo) const {
  CDBQ7BaseContext* holder = fBase->_WhoLocked(GetNum(), recordNumber);
  if (!holder) return 0;
  if (holder == context) return 2;
  if (CDBQ7Context* owner = holder->GetOwner()) {
    if (outContextID) *outContextID = owner->GetID();
    if (outInfo) *outInfo = owner->GetExtraData();
  }
  return 1;
}

CDBQ7Set* CDBQ7Table::NewSet() const { return new CDBQ7Set(GetNum()); }
CDBQ7Selection* CDBQ7Table::NewSelection(sLONG kind) const { return new CDBQ7Selection(GetNum(), kind); }
CDBQ7Query* CDBQ7Table::NewQuery() const { return new CDBQ7Query(GetNum()); }
CDBQ7QueryTextParser* CDBQ7Table::NewQueryTextParser() const { return new CDBQ7QueryTextParser(*this); }
CDBQ7QueryOptions* CDBQ7Table::NewQueryOptions() const { return new CDBQ7QueryOptions(); }
CDBQ7SortingCriteria* CDBQ7Table::NewSortingCriteria() const { return new CDBQ7SortingCriteria(GetNum()); }

CDBQ7Selection* CDBQ7Table::AllRecords(CDBQ7BaseContext* context, VError* outErr) {
  DBQ7Connection* conn = context ? context->_GetConnection() : nullptr;
  if (!conn) { SetErr(outErr, GetLastError() ? GetLastError() : ThrowError(VE_DBQ7_INVALID_ARGUMENT)); return nullptr; }
  StDBQ7Statement st(conn->Prepare("SELECT rowid FROM " + SqlName()));
  if (!st) { SetErr(outErr, GetLastError()); return nullptr; }
  auto* sel = new CDBQ7Selection(GetNum());
  auto& recs = sel->RecordsForModify();
  int rc;
  while ((rc = sqlite3_step(st.Get())) == SQLITE_ROW) recs.push_back(sLONG(sqlite3_column_int64(st.Get(), 0)));
  if (rc != SQLITE_DONE) { sel->Release(); SetErr(outErr, conn->ThrowSqlite(rc)); return nullptr; }
  SetErr(outErr, VE_OK);
  return sel;
}

void CDBQ7Table::GetRelationsStartingHere(std::vector<VRefPtr<CDBQ7Relation>>& out) const {
  std::vector<VRefPtr<CDBQ7Relation>> all;
  fBase->GetRelations(all);
  out.clear();
  for (auto& r : all) if (r->GetSourceTable() == GetNum()) out.push_back(r);
}

void CDBQ7Table::GetRelationsEndingHere(std::vector<VRefPtr<CDBQ7Relation>>& out) const {
  std::vector<VRefPtr<CDBQ7Relation>> all;
  fBase->GetRelations(all);
  out.clear();
  for (auto& r : all) if (r->GetDestTable() == GetNum()) out.push_back(r);
}

void CDBQ7Table::SetIndexCacheWeight(sLONG field, sLONG w) {
  std::lock_guard<std::mutex> lock(fIndexWeightsMutex);
  fIndexWeights[field] = w;
}

sLONG CDBQ7Table::GetIndexCacheWeight(sLONG field) const {
  std::lock_guard<std::mutex> lock(fIndexWeightsMutex);
  auto it = fIndexWeights.find(field);
  return it == fIndexWeights.end() ? 0 : it->second;
}

}  // namespace vkit
