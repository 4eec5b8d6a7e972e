#include "platform/dbq7/CDBQ7Record.h"

#include <cmath>
#include <limits>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/VBlob.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Field.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/dbq7/DBQ7Journal.h"
#include "platform/dbq7/DBQ7TriggerManager.h"

namespace vkit {

namespace {

bool IsIntegerKind(sWORD k) {
  return k == DBQ7_Bool || k == DBQ7_Byte || k == DBQ7_Word || k == DBQ7_Long || k == DBQ7_Long8 ||
         k == DBQ7_SubTable || k == DBQ7_SubTableKey;
}
bool IsRealKind(sWORD k) { return k == DBQ7_Real || k == DBQ7_Float; }

bool InRange(sWORD kind, sLONG8 v) {
  switch (kind) {
    case DBQ7_Bool: return v == 0 || v == 1;
    case DBQ7_Byte: return v >= -128 && v <= 127;
    case DBQ7_Word: return v >= -32768 && v <= 32767;
    case DBQ7_Long: case DBQ7_SubTable:
      return v >= std::numeric_limits<sLONG>::min() && v <= std::numeric_limits<sLONG>::max();
    default: return true;
  }
}

}  // namespace

CDBQ7Record::CDBQ7Record(CDBQ7Table* table, CDBQ7BaseContext* context, sLONG id, bool isNew, bool readOnly, bool locked)
    : fTable(table), fContext(context), fID(id), fIsNew(isNew), fReadOnly(readOnly), fLocked(locked),
      fTableStamp(table->GetStamp()) {
  table->Retain();
  fValues.resize(size_t(table->CountFields()) + 1);
  for (sLONG f = 1; f <= table->CountFields(); ++f) {
    CDBQ7Field* field = table->GetNthField(f);
    fValues[size_t(f)].reset(DBQ7NewFieldValue(field ? field->GetTyp() : sWORD(DBQ7_Long8)));
  }
  fFieldStamps.assign(fValues.size(), 0);
  fCreatedHere = isNew;
}

CDBQ7Record::~CDBQ7Record() {
  if (fLocked && fID >= 0) {
    uint64_t key = CDBQ7Base::_LockKey(fTable->GetNum(), fID);
    // A record created in a transaction is unseen by others until it commits: its lock
    // need not outlive the object.
    if (fCreatedHere || !fContext->_KeepLockUntilTransactionEnd(key)) fTable->GetOwner()->_UnlockRecordKey(key);
  }
  fTable->Release();
}

const VValueSingle* CDBQ7Record::GetFieldValue(sLONG field) const {
  return field >= 1 && size_t(field) < fValues.size() ? fValues[size_t(field)].get() : nullptr;
}

VValueSingle* CDBQ7Record::GetFieldValue(sLONG field) {
  return field >= 1 && size_t(field) < fValues.size() ? fValues[size_t(field)].get() : nullptr;
}

bool CDBQ7Record::IsFieldNull(sLONG field, VError* outErr) const {
  const VValueSingle* v = GetFieldValue(field);
  if (outErr) *outErr = v ? VE_OK : VE_DBQ7_WRONG_FIELD;
  return !v || v->IsNull();
}

sLONG8 CDBQ7Record::GetLong8(sLONG field, VError* outErr) const {
  const VValueSingle* v = GetFieldValue(field);
  VError err = VE_OK;
  sLONG8 r = 0;
  DBQ7Storage st = DBQ7StorageOf(v);
  if (!v) err = VE_DBQ7_WRONG_FIELD;
  else if (st == DBQ7Storage::kText || st == DBQ7Storage::kBytes) err = VE_DBQ7_WRONG_VALUE_KIND;
  else if (v->GetValueKind() == VK_TIME) r = static_cast<const VTime*>(v)->GetUnixMilliseconds();
  else if (!v->IsNull()) r = v->GetLong8();
  if (outErr) *outErr = err;
  return r;
}

bool CDBQ7Record::GetBoolean(sLONG field, VError* outErr) const { return GetLong8(field, outErr) != 0; }
sLONG CDBQ7Record::GetLong(sLONG field, VError* outErr) const { return sLONG(GetLong8(field, outErr)); }

Real CDBQ7Record::GetReal(sLONG field, VError* outErr) const {
  const VValueSingle* v = GetFieldValue(field);
  VError err = VE_OK;
  Real r = 0;
  DBQ7Storage st = DBQ7StorageOf(v);
  if (!v) err = VE_DBQ7_WRONG_FIELD;
  else if (st == DBQ7Storage::kText || st == DBQ7Storage::kBytes) err = VE_DBQ7_WRONG_VALUE_KIND;
  else if (!v->IsNull()) r = v->GetReal();
  if (outErr) *outErr = err;
  return r;
}

VError CDBQ7Record::GetTime(sLONG field, VTime& out) const {
  const VValueSingle* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  if (v->GetValueKind() != VK_TIME) return VE_DBQ7_WRONG_VALUE_KIND;
  out = *static_cast<const VTime*>(v);
  return VE_OK;
}

VError CDBQ7Record::GetDuration(sLONG field, VDuration& out) const {
  const VValueSingle* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  if (v->GetValueKind() != VK_DURATION) return VE_DBQ7_WRONG_VALUE_KIND;
  out = *static_cast<const VDuration*>(v);
  return VE_OK;
}

VError CDBQ7Record::GetUUID(sLONG field, VUUID& out) const {
  const VValueSingle* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  if (v->GetValueKind() != VK_UUID) return VE_DBQ7_WRONG_VALUE_KIND;
  out = *static_cast<const VUUID*>(v);
  return VE_OK;
}

VError CDBQ7Record::GetString(sLONG field, VString& out) const {
  const VValueSingle* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  if (v->IsNull()) { out.Clear(); out.SetNull(true); return VE_OK; }
  switch (DBQ7StorageOf(v)) {
    case DBQ7Storage::kBytes: return v->GetValueKind() == VK_UUID ? (v->GetString(out), VE_OK) : VE_DBQ7_WRONG_VALUE_KIND;
    case DBQ7Storage::kText: out = *static_cast<const VString*>(v); return VE_OK;
    default: v->GetString(out); return VE_OK;
  }
}

VError CDBQ7Record::GetBlob(sLONG field, std::vector<uint8_t>& out) const {
  const VValueSingle* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  if (v->IsNull()) { out.clear(); return VE_OK; }
  if (DBQ7StorageOf(v) != DBQ7Storage::kBytes) return VE_DBQ7_WRONG_VALUE_KIND;
  DBQ7GetBytes(v, out);
  return VE_OK;
}

VError CDBQ7Record::_CheckWrite(sLONG field, sWORD& outKind) {
  if (fReadOnly) return ThrowError(VE_DBQ7_RECORD_READ_ONLY);
  CDBQ7Field* f = fTable->GetNthField(field);
  if (!f || size_t(field) >= fValues.size()) return ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(field));
  outKind = f->GetTyp();
  return VE_OK;
}

void CDBQ7Record::_Mark(sLONG field) {
  fModified = true;
  fFieldStamps[size_t(field)] = ++fStamp;
}

VError CDBQ7Record::SetLong8(sLONG field, sLONG8 v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  VValueSingle& value = *fValues[size_t(field)];
  if (IsRealKind(kind)) { value.FromReal(Real(v)); _Mark(field); return VE_OK; }
  if (!IsIntegerKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (kind == DBQ7_Bool) v = v != 0;
  if (!InRange(kind, v)) return ThrowError(VE_DBQ7_VALUE_OUT_OF_RANGE, VString::FromLongValue(field));
  value.FromLong8(v);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetBoolean(sLONG field, bool v) { return SetLong8(field, v ? 1 : 0); }

VError CDBQ7Record::SetReal(sLONG field, Real v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (IsRealKind(kind)) {
    fValues[size_t(field)]->FromReal(kind == DBQ7_Float ? Real(float(v)) : v);
    _Mark(field);
    return VE_OK;
  }
  if (!IsIntegerKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) return ThrowError(VE_DBQ7_VALUE_OUT_OF_RANGE);
  return SetLong8(field, sLONG8(v));
}

VError CDBQ7Record::SetString(sLONG field, const VString& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (!DBQ7IsTextKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  auto& text = static_cast<VString&>(*fValues[size_t(field)]);
  if (v.IsNull()) text.SetNull(true);
  else text.StdForModify().assign(v.Std());
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetTime(sLONG field, const VTime& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (kind != DBQ7_Time) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  static_cast<VTime&>(*fValues[size_t(field)]) = v;
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetDuration(sLONG field, const VDuration& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (kind != DBQ7_Duration) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  static_cast<VDuration&>(*fValues[size_t(field)]) = v;
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetBlob(sLONG field, const void* data, VSize size) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (!DBQ7IsBytesKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (size > 0 && !data) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  VValueSingle& value = *fValues[size_t(field)];
  if (kind == DBQ7_UUID) {
    if (size != 16) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
    static_cast<VUUID&>(value).FromBytes(static_cast<const uint8_t*>(data));
  } else {
    auto& b = static_cast<VBlob&>(value);
    if (VError err = b.SetSize(0)) return ThrowError(err);
    if (size && b.PutData(data, size, 0) != VE_OK) return ThrowError(VE_MEMORY_FULL);
    b.SetNull(false);
  }
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetUUID(sLONG field, const VUUID& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (kind != DBQ7_UUID) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  static_cast<VUUID&>(*fValues[size_t(field)]) = v;
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetNull(sLONG field) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  fValues[size_t(field)]->SetNull(true);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetFieldValue(sLONG field, const VValueSingle& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (v.IsNull() || v.GetValueKind() == VK_EMPTY) return SetNull(field);
  if (!DBQ7IsCompatible(kind, &v)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  switch (DBQ7StorageOf(&v)) {
    case DBQ7Storage::kText: return SetString(field, static_cast<const VString&>(v));
    case DBQ7Storage::kReal: return SetReal(field, v.GetReal());
    case DBQ7Storage::kBytes: {
      std::vector<uint8_t> bytes;
      DBQ7GetBytes(&v, bytes);
      return SetBlob(field, bytes.data(), bytes.size());
    }
    default:
      if (kind == DBQ7_Time || kind == DBQ7_Duration) {
        VValueSingle& value = *fValues[size_t(field)];
        if (v.GetValueKind() == VK_TIME || v.GetValueKind() == VK_DURATION) value.FromValue(v);
        else if (kind == DBQ7_Time) static_cast<VTime&>(value).FromUnixMilliseconds(v.GetLong8());
        else value.FromLong8(v.GetLong8());
        _Mark(field);
        return VE_OK;
      }
      return SetLong8(field, v.GetValueKind() == VK_TIME ? static_cast<const VTime&>(v).GetUnixMilliseconds() : v.GetLong8());
  }
}

bool CDBQ7Record::IsFieldModified(sLONG field) const {
  return field >= 1 && size_t(field) < fFieldStamps.size() && fFieldStamps[size_t(field)] != 0;
}

uLONG CDBQ7Record::GetFieldModificationStamp(sLONG field) const {
  return field >= 1 && size_t(field) < fFieldStamps.size() ? fFieldStamps[size_t(field)] : 0;
}

VError CDBQ7Record::Touch(sLONG field) {
  // Every field write of the program comes here: the common case without the kind lookup.
  if (!fReadOnly && field >= 1 && size_t(field) < fValues.size() && fTable->GetNthField(field)) {
    _Mark(field);
    return VE_OK;
  }
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  _Mark(field);
  return VE_OK;
}

void CDBQ7Record::_ClearModified() {
  fModified = false;
  std::fill(fFieldStamps.begin(), fFieldStamps.end(), 0);
}

sLONG CDBQ7Record::ReserveRecordNumber() {
  if (fIsNew && fID < 0) {
    fID = fTable->_ReserveRecordNumber();
    fLocked = fTable->GetOwner()->_LockRecord(fTable->GetNum(), fID, fContext.Get()) == VE_OK;
  }
  return fID;
}

VError CDBQ7Record::_CatchUpAddedFields(DBQ7Connection& conn, bool isNew) {
  const size_t have = fValues.size();
  const size_t want = size_t(fTable->CountFields()) + 1;
  if (have >= want) return VE_OK;
  // Fields were added after the record was made: they keep what the data file holds.
  fValues.resize(want);
  fFieldStamps.resize(want, 0);
  std::string cols;
  for (size_t f = have; f < want; ++f) {
    CDBQ7Field* field = fTable->GetNthField(sLONG(f));
    fValues[f].reset(DBQ7NewFieldValue(field ? field->GetTyp() : sWORD(DBQ7_Long8)));
    cols += (cols.empty() ? "" : ",") + CDBQ7Table::SqlColumn(sLONG(f));
  }
  if (isNew) return VE_OK;
  StDBQ7Statement st(conn.Prepare("SELECT " + cols + " FROM " + fTable->SqlName() + " WHERE rowid=?1"));
  if (!st) return GetLastError();
  sqlite3_bind_int64(st.Get(), 1, fID);
  int rc = sqlite3_step(st.Get());
  if (rc == SQLITE_ROW)
    for (size_t f = have; f < want; ++f) DBQ7ReadColumn(st.Get(), int(f - have), *fValues[f]);
  else if (rc != SQLITE_DONE) return conn.ThrowSqlite(rc);
  return VE_OK;
}

VError CDBQ7Record::Save() {
  if (fReadOnly || fPushed) return ThrowError(VE_DBQ7_RECORD_READ_ONLY);
  if (!fIsNew && !fModified) return VE_OK;
  CDBQ7Base* base = fTable->GetOwner();
  if (base->IsReadOnly()) return ThrowError(VE_DBQ7_FILE_READ_ONLY);
  if (DBQ7TriggerManager* tm = base->GetTriggerManager()) {
    DBQ7_TriggerType type = fIsNew ? DBQ7_SaveNewRecord : DBQ7_SaveExistingRecord;
    if (tm->IsTriggerExisting(type, fTable->GetNum())) {
      if (VError err = tm->CallTrigger(type, this, fContext.Get())) return ThrowError(err);
    }
  }
  bool isNew = fIsNew;
  if (isNew && fID < 0) {
    // Inside a transaction nobody else sees the new record before it commits: no lock then.
    if (fContext->IsTransactionActive()) fID = fTable->_ReserveRecordNumber();
    else ReserveRecordNumber();
  }
  const std::string& sql = isNew ? fTable->_InsertSql() : fTable->_UpdateSql();
  sLONG table = fTable->GetNum();
  VError err = fContext->_ExecWrite(
      [&](DBQ7Connection& conn) -> VError {
        // The record number and every field are bound below, on every save.
        StDBQ7Statement st(conn.Prepare(sql), true);
        if (!st) return GetLastError() ? GetLastError() : VE_DBQ7_SQL_ENGINE;
        sqlite3_stmt* s = st.Get();
        if (VError err = _CatchUpAddedFields(conn, isNew)) return err;
        if (sqlite3_bind_parameter_count(s) != int(fValues.size())) sqlite3_clear_bindings(s);
        sqlite3_bind_int64(s, 1, fID);
        // The values outlive the step: texts and bytes are bound without a copy.
        for (size_t f = 1; f < fValues.size(); ++f) DBQ7BindValue(s, int(f) + 1, fValues[f].get(), true);
        int rc = sqlite3_step(s);
        if (rc != SQLITE_DONE) return conn.ThrowSqlite(rc);
        if (!isNew && sqlite3_changes(conn.Get()) == 0) return ThrowError(VE_DBQ7_RECORD_NOT_FOUND);
        return VE_OK;
      },
      [&](std::string& op) { DBQ7Journal::EncodeSave(op, table, fID, fValues); });
  if (err == VE_OK) {
    fIsNew = false;
    _ClearModified();
  }
  return err;
}

CDBQ7Record* CDBQ7Record::Clone() const {
  auto* copy = new CDBQ7Record(fTable, fContext.Get(), fIsNew ? -1 : fID, fIsNew, !fIsNew, false);
  for (size_t f = 1; f < fValues.size(); ++f) copy->fValues[f].reset(fValues[f]->Clone());
  copy->fModified = fModified;
  copy->fStamp = fStamp;
  copy->fFieldStamps = fFieldStamps;
  return copy;
}

CDBQ7Record* CDBQ7Record::RetainPushedCopy() {
  bool locked = fLocked && fID >= 0 && fTable->GetOwner()->_LockRecord(fTable->GetNum(), fID, fContext.Get()) == VE_OK;
  // Without the lock, the copy cannot be saved.
  auto* copy = new CDBQ7Record(fTable, fContext.Get(), fID, fIsNew, fReadOnly || (fLocked && !locked), locked);
  for (size_t f = 1; f < fValues.size(); ++f) copy->fValues[f].reset(fValues[f]->Clone());
  copy->fModified = fModified;
  copy->fStamp = fStamp;
  copy->fFieldStamps = fFieldStamps;
  copy->fCreatedHere = fCreatedHere;
  copy->fPushed = true;
  return copy;
}

void CDBQ7Record::PushedCopyTakesPlace(CDBQ7Record* copy) {
  if (copy && copy != this && copy->fTable == fTable && copy->fID == fID && fID >= 0) fReadOnly = true;
}

bool CDBQ7Record::_RecycleAsNew(CDBQ7BaseContext* context) {
  if (fPushed || fTableStamp != fTable->GetStamp() || fValues.size() != size_t(fTable->CountFields()) + 1) return false;
  if (fLocked && fID >= 0) {
    uint64_t key = CDBQ7Base::_LockKey(fTable->GetNum(), fID);
    if (fCreatedHere || !fContext->_KeepLockUntilTransactionEnd(key)) fTable->GetOwner()->_UnlockRecordKey(key);
  }
  if (fContext.Get() != context) fContext.Set(context);
  fID = -1;
  fIsNew = true;
  fCreatedHere = true;
  fLocked = false;
  fReadOnly = false;
  // A null value holds nothing of what it held (every value class clears on SetNull).
  for (size_t f = 1; f < fValues.size(); ++f) fValues[f]->SetNull(true);
  fStamp = 0;
  _ClearModified();
  return true;
}

VError CDBQ7Record::Delete() {
  if (fReadOnly) return ThrowError(VE_DBQ7_RECORD_READ_ONLY);
  if (fIsNew) return ThrowError(VE_DBQ7_RECORD_NOT_FOUND);
  return fTable->DeleteRecord(fID, fContext.Get());
}

}  // namespace vkit
