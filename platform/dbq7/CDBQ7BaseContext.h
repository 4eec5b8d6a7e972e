// The work of one engine context on one base: its SQLite connection to the data file, its
// transactions (nested, as savepoints), the record locks it holds, and its settings of
// automatic relations.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/DBQ7Connection.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

class CDBQ7Base;
class CDBQ7Context;
class CDBQ7Record;
class CDBQ7Relation;

class CDBQ7BaseContext : public VRefCountedObject {
 public:
  CDBQ7BaseContext(CDBQ7Base* base, CDBQ7Context* owner);
  ~CDBQ7BaseContext() override;

  CDBQ7Base* GetBase() const { return fBase.Get(); }
  CDBQ7Context* GetOwner() const { return fOwner; }

  // --- transactions
  VError StartTransaction(sLONG options = 0);
  VError CommitTransaction();
  VError RollBackTransaction();
  sLONG CurrentTransactionLevel() const { return sLONG(fJournalOps.size()); }
  bool IsTransactionActive() const { return !fJournalOps.empty(); }
  // While paused, the context reads what is committed and cannot write; the records given
  // stay usable across the pause.
  VError PauseTransaction(const std::vector<CDBQ7Record*>& records = {});
  VError ResumeTransaction(const std::vector<CDBQ7Record*>& records = {});
  bool IsTransactionPaused() const { return fPaused; }

  // --- automatic relations (per direction), for the whole context
  void SetAllRelationsToAutomatic(bool manyToOne, bool on) { (manyToOne ? fAllNto1Auto : fAll1toNAuto) = on; }
  bool IsAllRelationsAutomatic(bool manyToOne) const { return manyToOne ? fAllNto1Auto : fAll1toNAuto; }
  // This context's setting of one relation in one direction: 0 follows the relation's own
  // setting, 1 automatic, 2 manual. Other values are refused (false).
  bool SetRelationAutoLoad(sLONG relation, bool manyToOne, sLONG state);
  sLONG GetRelationAutoLoad(sLONG relation, bool manyToOne) const;
  // Whether a relation loads automatically here: all relations forced automatic, else this
  // context's setting, else the relation's own.
  bool IsRelationAutomatic(const CDBQ7Relation& relation, bool manyToOne) const;

  // Frees what the context's connection keeps in memory that can be read again (pages of
  // its cache); called some time after the program let records go.
  void SyncThingsToForget();

  // --- engine side
  // The connection to use now (opened on first use); null with the error thrown.
  DBQ7Connection* _GetConnection();
  // Runs a write: outside a transaction, as one transaction of its own together with its
  // journal entry; inside one, as part of it. A body of several statements inside a
  // transaction takes a savepoint of its own so that a failure undoes all of it (a single
  // statement is atomic by itself). makeJournalOp gives the operation's journal form.
  template <class Body, class MakeOp>
  VError _ExecWrite(Body&& body, MakeOp&& makeJournalOp) {
    bool inTransaction = false, journal = false;
    DBQ7Connection* conn = _BeginWrite(inTransaction, journal);
    if (!conn) return _WriteError();
    VError err = body(*conn);
    std::string op;
    if (err == VE_OK && journal) makeJournalOp(op);
    if (inTransaction && !journal) return err;
    return _EndWrite(*conn, inTransaction, err, std::move(op));
  }
  // Keeps a record lock until the outermost transaction ends; false outside transactions.
  bool _KeepLockUntilTransactionEnd(uint64_t key);
  void _ForgetConnection();
  void _DetachOwner() { fOwner = nullptr; }

 private:
  void _ReleaseTransactionLocks();
  DBQ7Connection* _BeginWrite(bool& outInTransaction, bool& outJournal);
  VError _EndWrite(DBQ7Connection& conn, bool inTransaction, VError err, std::string&& op);
  VError _WriteError() const;

  VRefPtr<CDBQ7Base> fBase;
  CDBQ7Context* fOwner;  // the owner keeps this context
  std::unique_ptr<DBQ7Connection> fConnection;
  std::unique_ptr<DBQ7Connection> fOutsideConnection;   // used while a transaction is paused
  std::vector<std::vector<std::string>> fJournalOps;    // one list per open transaction level
  std::unordered_set<uint64_t> fTransactionLocks;
  bool fPaused = false;
  bool fAllNto1Auto = false;
  bool fAll1toNAuto = false;
  std::map<std::pair<sLONG, bool>, sLONG> fRelationAuto;
};

}  // namespace vkit
