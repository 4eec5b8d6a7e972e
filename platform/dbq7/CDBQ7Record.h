// A record of a table, loaded (or new) in a base context. Field values are owned by the
// record and changed in place; Save writes them, and a record loaded for writing holds the
// record's lock until it is released (or, inside a transaction, until the transaction ends).
#pragma once

#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/dbq7/DBQ7Types.h"
#include "platform/dbq7/DBQ7Values.h"

namespace vkit {

class CDBQ7BaseContext;
class CDBQ7Field;
class CDBQ7Table;
class DBQ7Connection;
struct CachedRelatedRecord;

class CDBQ7Record : public VRefCountedObject {
 public:
  CDBQ7Record(CDBQ7Table* table, CDBQ7BaseContext* context, sLONG id, bool isNew, bool readOnly, bool locked);
  ~CDBQ7Record() override;

  CDBQ7Table* GetTable() const { return fTable; }
  CDBQ7BaseContext* GetContext() const { return fContext.Get(); }
  sLONG GetID() const { return fID; }           // -1 while new and not numbered
  bool IsNew() const { return fIsNew; }
  bool IsModified() const { return fModified; }
  bool IsReadOnly() const { return fReadOnly; }
  sLONG CountFields() const { return sLONG(fValues.size()) - 1; }

  // --- reading; an unknown field gives VE_DBQ7_WRONG_FIELD in outErr and a zero value.
  bool IsFieldNull(sLONG field, VError* outErr = nullptr) const;
  bool GetBoolean(sLONG field, VError* outErr = nullptr) const;
  sLONG GetLong(sLONG field, VError* outErr = nullptr) const;
  sLONG8 GetLong8(sLONG field, VError* outErr = nullptr) const;
  Real GetReal(sLONG field, VError* outErr = nullptr) const;
  VError GetString(sLONG field, VString& out) const;
  VError GetTime(sLONG field, VTime& out) const;
  VError GetDuration(sLONG field, VDuration& out) const;
  VError GetUUID(sLONG field, VUUID& out) const;
  VError GetBlob(sLONG field, std::vector<uint8_t>& out) const;
  // The field's value object, owned by the record (nullptr when the field does not exist).
  // Its class follows the field's kind (DBQ7NewFieldValue); changing it in place needs a
  // Touch so that the record knows it is modified.
  const VValueSingle* GetFieldValue(sLONG field) const;
  VValueSingle* GetFieldValue(sLONG field);

  // --- writing; a value of the wrong kind for the field is VE_DBQ7_WRONG_VALUE_KIND,
  // a number outside the field's range VE_DBQ7_VALUE_OUT_OF_RANGE.
  VError SetBoolean(sLONG field, bool v);
  VError SetLong(sLONG field, sLONG v) { return SetLong8(field, v); }
  VError SetLong8(sLONG field, sLONG8 v);
  VError SetReal(sLONG field, Real v);
  VError SetString(sLONG field, const VString& v);
  VError SetTime(sLONG field, const VTime& v);
  VError SetDuration(sLONG field, const VDuration& v);
  VError SetBlob(sLONG field, const void* data, VSize size);  // data null and size 0: empty
  VError SetUUID(sLONG field, const VUUID& v);
  VError SetNull(sLONG field);
  // Sets a value of any kind the field can hold (converted to the field's kind).
  VError SetFieldValue(sLONG field, const VValueSingle& v);

  bool IsFieldModified(sLONG field) const;
  uLONG GetFieldModificationStamp(sLONG field) const;
  VError Touch(sLONG field);
  uLONG GetModificationStamp() const { return fStamp; }

  VError Save();
  VError Delete();
  // Takes a record number now for a new record.
  sLONG ReserveRecordNumber();
  // A copy of the record in the same context: same number, values and modified flags; it
  // holds no lock and is read-only unless the record is new (a copy of a new record saves
  // as another new record).
  CDBQ7Record* Clone() const;
  // The program's stack of records. A pushed copy keeps the record's number, values, flags
  // and lock (each holds the lock until released) and cannot be saved while on the stack.
  CDBQ7Record* RetainPushedCopy();
  // When a copy comes back from the stack, the record it replaces hears that the copy takes
  // its place (it becomes read-only: the copy now speaks for the record), and the copy
  // hears that it leaves the stack (it can be saved again).
  void PushedCopyTakesPlace(CDBQ7Record* copy);
  void LeavesStack() { fPushed = false; }
  bool IsPushed() const { return fPushed; }

  // --- automatic relations. Each loads the records related to this one through the
  // relations that are automatic in the record's context and appends them to outRelated,
  // one entry per related table, opened as states says (DBQ7TableReadOnlyStates). On an
  // error outRelated is left empty.
  // Many-to-one: the "one" record of each relation leaving this table, and on from there
  // through the "one" records' own automatic relations (each table once).
  VError ActivateManyToOneLinks(std::vector<CachedRelatedRecord>& outRelated, const std::vector<uint8_t>& states);
  // One-to-many: the selection of "many" records of each relation arriving at this table
  // (only those arriving at onlyField when given), with its first record. useOldValue takes
  // the field's value as saved rather than as it is now; allRelations takes the relations
  // that are not automatic too.
  VError ActivateOneToManyLinks(std::vector<CachedRelatedRecord>& outRelated, const std::vector<uint8_t>& states,
                                CDBQ7Field* onlyField = nullptr, bool useOldValue = false, bool allRelations = false);
  // Both directions in one request.
  VError ActivateAutomaticLinks(std::vector<CachedRelatedRecord>& outRelated, const std::vector<uint8_t>& states);

  // Engine side.
  std::vector<VValueSinglePtr>& _Values() { return fValues; }
  // Makes the record new again in a context, as NewRecord makes one: every field null, no
  // number, no lock (its lock released as the destructor would), not modified. False (and
  // nothing changed) when the record cannot be: its table's structure moved since it was
  // made, or it is on the program's stack.
  bool _RecycleAsNew(CDBQ7BaseContext* context);
  void _AfterSave(sLONG id);
  void _ClearModified();
  bool _HoldsLock() const { return fLocked; }

 private:
  VError _CheckWrite(sLONG field, sWORD& outKind);
  VError _CatchUpAddedFields(DBQ7Connection& conn, bool isNew);
  void _Mark(sLONG field);

  CDBQ7Table* fTable;
  VRefPtr<CDBQ7BaseContext> fContext;
  sLONG fID;
  bool fIsNew;
  bool fReadOnly;
  bool fLocked;
  bool fModified = false;
  bool fPushed = false;
  bool fCreatedHere = false;  // made by NewRecord: nobody else sees it before its transaction ends
  uLONG fStamp = 0;
  sLONG fTableStamp;                          // the table's stamp when the values were made
  std::vector<VValueSinglePtr> fValues;      // index = field number; 0 unused
  std::vector<uLONG> fFieldStamps;            // 0: not modified since load
};

}  // namespace vkit
