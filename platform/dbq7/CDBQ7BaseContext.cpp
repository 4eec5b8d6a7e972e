#include "platform/dbq7/CDBQ7BaseContext.h"

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Relation.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace vkit {

CDBQ7BaseContext::CDBQ7BaseContext(CDBQ7Base* base, CDBQ7Context* owner) : fBase(base), fOwner(owner) {
  base->_RegisterContext(this);
}

CDBQ7BaseContext::~CDBQ7BaseContext() {
  while (IsTransactionActive()) {
    StErrorContextInstaller quiet(false, true);
    if (RollBackTransaction() != VE_OK) { fJournalOps.clear(); _ReleaseTransactionLocks(); }
  }
  _ForgetConnection();
  fBase->_UnregisterContext(this);
}

void CDBQ7BaseContext::_ForgetConnection() {
  fConnection.reset();
  fOutsideConnection.reset();
}

DBQ7Connection* CDBQ7BaseContext::_GetConnection() {
  if (!fBase->IsDataOpen()) { ThrowError(VE_DBQ7_NO_DATA_FILE); return nullptr; }
  std::unique_ptr<DBQ7Connection>& c = fPaused ? fOutsideConnection : fConnection;
  if (!c) {
    auto conn = std::make_unique<DBQ7Connection>();
    if (conn->Open(fBase->GetDataPath(), false, fBase->IsReadOnly(), fBase->_SyncFull()) != VE_OK) return nullptr;
    c = std::move(conn);
  }
  return c.get();
}

VError CDBQ7BaseContext::StartTransaction(sLONG) {
  if (fPaused) return ThrowError(VE_DBQ7_TRANSACTION_PAUSED);
  DBQ7Connection* conn = _GetConnection();
  if (!conn) return GetLastError();
  // The outermost level takes the write lock at once, so that its commit cannot fail on a
  // snapshot that another context has moved past; inner levels are savepoints.
  sLONG level = CurrentTransactionLevel() + 1;
  VError err = conn->Exec(level == 1 ? "BEGIN IMMEDIATE" : "SAVEPOINT q7_" + std::to_string(level));
  if (err == VE_OK) fJournalOps.emplace_back();
  return err;
}

VError CDBQ7BaseContext::CommitTransaction() {
  if (!IsTransactionActive()) return ThrowError(VE_DBQ7_NO_TRANSACTION);
  if (fPaused) return ThrowError(VE_DBQ7_TRANSACTION_PAUSED);
  DBQ7Connection* conn = _GetConnection();
  if (!conn) return GetLastError();
  sLONG level = CurrentTransactionLevel();
  if (level > 1) {
    VError err = conn->Exec("RELEASE q7_" + std::to_string(level));
    if (err) return err;
    auto ops = std::move(fJournalOps.back());
    fJournalOps.pop_back();
    auto& parent = fJournalOps.back();
    parent.insert(parent.end(), std::make_move_iterator(ops.begin()), std::make_move_iterator(ops.end()));
    return VE_OK;
  }
  sLONG8 prevSize = 0;
  uLONG8 prevNumber = 0;
  bool journaled = fBase->HasJournal() && !fJournalOps.back().empty();
  if (journaled) {
    if (VError err = fBase->_JournalCommit(*conn, fJournalOps.back(), prevSize, prevNumber)) return err;
  }
  VError err = conn->Exec("COMMIT");
  if (err) {
    if (journaled) fBase->_JournalUndo(prevSize, prevNumber);
    return err;
  }
  fJournalOps.pop_back();
  _ReleaseTransactionLocks();
  return VE_OK;
}

VError CDBQ7BaseContext::RollBackTransaction() {
  if (!IsTransactionActive()) return ThrowError(VE_DBQ7_NO_TRANSACTION);
  fPaused = false;
  DBQ7Connection* conn = _GetConnection();
  if (!conn) return GetLastError();
  sLONG level = CurrentTransactionLevel();
  VError err;
  if (level > 1) {
    std::string sp = "q7_" + std::to_string(level);
    err = conn->Exec("ROLLBACK TO " + sp);
    if (err == VE_OK) err = conn->Exec("RELEASE " + sp);
  } else {
    err = conn->Exec("ROLLBACK");
  }
  fJournalOps.pop_back();
  if (fJournalOps.empty()) _ReleaseTransactionLocks();
  return err;
}

VError CDBQ7BaseContext::PauseTransaction(const std::vector<CDBQ7Record*>&) {
  if (!IsTransactionActive()) return ThrowError(VE_DBQ7_NO_TRANSACTION);
  fPaused = true;
  return VE_OK;
}

VError CDBQ7BaseContext::ResumeTransaction(const std::vector<CDBQ7Record*>&) {
  if (!fPaused) return ThrowError(VE_DBQ7_NO_TRANSACTION);
  fPaused = false;
  fOutsideConnection.reset();
  return VE_OK;
}

VError CDBQ7BaseContext::_WriteError() const {
  VError err = GetLastError();
  return err ? err : VE_DBQ7_NO_DATA_FILE;
}

DBQ7Connection* CDBQ7BaseContext::_BeginWrite(bool& outInTransaction, bool& outJournal) {
  if (fPaused) { ThrowError(VE_DBQ7_TRANSACTION_PAUSED); return nullptr; }
  DBQ7Connection* conn = _GetConnection();
  if (!conn) return nullptr;
  outInTransaction = IsTransactionActive();
  outJournal = fBase->HasJournal();
  // One operation outside a transaction is a transaction of its own: all its statements,
  // its journal entry and the journal number in the data file commit together or not at all.
  if (!outInTransaction && conn->Exec("BEGIN IMMEDIATE") != VE_OK) return nullptr;
  return conn;
}

VError CDBQ7BaseContext::_EndWrite(DBQ7Connection& conn, bool inTransaction, VError err, std::string&& op) {
  if (inTransaction) {
    if (err == VE_OK) fJournalOps.back().push_back(std::move(op));
    return err;
  }
  sLONG8 prevSize = 0;
  uLONG8 prevNumber = 0;
  bool appended = false;
  if (err == VE_OK && fBase->HasJournal()) {
    std::vector<std::string> ops(1, std::move(op));
    err = fBase->_JournalCommit(conn, ops, prevSize, prevNumber);
    appended = err == VE_OK;
  }
  if (err == VE_OK) err = conn.Exec("COMMIT");
  if (err != VE_OK) {
    if (appended) fBase->_JournalUndo(prevSize, prevNumber);
    StErrorContextInstaller quiet(false, true);
    conn.Exec("ROLLBACK");
  }
  return err;
}

bool CDBQ7BaseContext::_KeepLockUntilTransactionEnd(uint64_t key) {
  if (!IsTransactionActive()) return false;
  return fTransactionLocks.insert(key).second;
}

void CDBQ7BaseContext::_ReleaseTransactionLocks() {
  for (uint64_t key : fTransactionLocks) fBase->_UnlockRecordKey(key);
  fTransactionLocks.clear();
}

bool CDBQ7BaseContext::SetRelationAutoLoad(sLONG relation, bool manyToOne, sLONG state) {
  if (state < 0 || state > 2) return false;
  if (state == 0) fRelationAuto.erase({relation, manyToOne});
  else fRelationAuto[{relation, manyToOne}] = state;
  return true;
}

sLONG CDBQ7BaseContext::GetRelationAutoLoad(sLONG relation, bool manyToOne) const {
  auto it = fRelationAuto.find({relation, manyToOne});
  return it == fRelationAuto.end() ? 0 : it->second;
}

bool CDBQ7BaseContext::IsRelationAutomatic(const CDBQ7Relation& relation, bool manyToOne) const {
  if (IsAllRelationsAutomatic(manyToOne)) return true;
  switch (GetRelationAutoLoad(relation.GetNum(), manyToOne)) {
    case 1: return true;
    case 2: return false;
    default: return manyToOne ? relation.IsAutoLoadNto1() : relation.IsAutoLoad1toN();
  }
}

void CDBQ7BaseContext::SyncThingsToForget() {
  if (fConnection && fConnection->Get()) sqlite3_db_release_memory(fConnection->Get());
}

}  // namespace vkit
