#include "platform/dbq7/CDBQ7Record.h"

#include <cmath>
#include <limits>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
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
bool IsTextKind(sWORD k) { return k == DBQ7_String || k == DBQ7_Text || k == DBQ7_Object; }
bool IsBytesKind(sWORD k) { return k == DBQ7_Blob || k == DBQ7_BlobField || k == DBQ7_Picture || k == DBQ7_UUID; }

bool InRange(sWORD kind, sLONG8 v) {
  switch (kind) {
    case DBQ7_Bool: return v == 0 || v == 1;
    case DBQ7_Byte: return v >= -128 && v <= 255;
    case DBQ7_Word: return v >= -32768 && v <= 32767;
    case DBQ7_Long: case DBQ7_SubTable: case DBQ7_SubTableKey:
      return v >= std::numeric_limits<sLONG>::min() && v <= std::numeric_limits<sLONG>::max();
    default: return true;
  }
}

}  // namespace

CDBQ7Record::CDBQ7Record(CDBQ7Table* table, CDBQ7BaseContext* context, sLONG id, bool isNew, bool readOnly, bool locked)
    : fTable(table), fContext(context), fID(id), fIsNew(isNew), fReadOnly(readOnly), fLocked(locked) {
  table->Retain();
  fValues.resize(size_t(table->CountFields()) + 1);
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

const DBQ7FieldValue* CDBQ7Record::GetFieldValue(sLONG field) const {
  return field >= 1 && size_t(field) < fValues.size() ? &fValues[size_t(field)] : nullptr;
}

bool CDBQ7Record::IsFieldNull(sLONG field, VError* outErr) const {
  const DBQ7FieldValue* v = GetFieldValue(field);
  if (outErr) *outErr = v ? VE_OK : VE_DBQ7_WRONG_FIELD;
  return !v || v->IsNull();
}

sLONG8 CDBQ7Record::GetLong8(sLONG field, VError* outErr) const {
  const DBQ7FieldValue* v = GetFieldValue(field);
  VError err = VE_OK;
  sLONG8 r = 0;
  if (!v) err = VE_DBQ7_WRONG_FIELD;
  else if (v->GetStorage() == DBQ7FieldValue::Storage::kText || v->GetStorage() == DBQ7FieldValue::Storage::kBytes)
    err = VE_DBQ7_WRONG_VALUE_KIND;
  else r = v->GetInteger();
  if (outErr) *outErr = err;
  return r;
}

bool CDBQ7Record::GetBoolean(sLONG field, VError* outErr) const { return GetLong8(field, outErr) != 0; }
sLONG CDBQ7Record::GetLong(sLONG field, VError* outErr) const { return sLONG(GetLong8(field, outErr)); }
sLONG8 CDBQ7Record::GetTime(sLONG field, VError* outErr) const { return GetLong8(field, outErr); }
sLONG8 CDBQ7Record::GetDuration(sLONG field, VError* outErr) const { return GetLong8(field, outErr); }

Real CDBQ7Record::GetReal(sLONG field, VError* outErr) const {
  const DBQ7FieldValue* v = GetFieldValue(field);
  VError err = VE_OK;
  Real r = 0;
  if (!v) err = VE_DBQ7_WRONG_FIELD;
  else if (v->GetStorage() == DBQ7FieldValue::Storage::kText || v->GetStorage() == DBQ7FieldValue::Storage::kBytes)
    err = VE_DBQ7_WRONG_VALUE_KIND;
  else r = v->GetReal();
  if (outErr) *outErr = err;
  return r;
}

VError CDBQ7Record::GetString(sLONG field, VString& out) const {
  const DBQ7FieldValue* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  switch (v->GetStorage()) {
    case DBQ7FieldValue::Storage::kNull: out.Clear(); out.SetNull(true); return VE_OK;
    case DBQ7FieldValue::Storage::kText: out = v->GetText(); return VE_OK;
    case DBQ7FieldValue::Storage::kInteger: out = VString::FromLongValue(v->GetInteger()); return VE_OK;
    case DBQ7FieldValue::Storage::kReal: out.Clear(); out.AppendReal(v->GetReal()); return VE_OK;
    case DBQ7FieldValue::Storage::kBytes: return VE_DBQ7_WRONG_VALUE_KIND;
  }
  return VE_OK;
}

VError CDBQ7Record::GetBlob(sLONG field, std::vector<uint8_t>& out) const {
  const DBQ7FieldValue* v = GetFieldValue(field);
  if (!v) return VE_DBQ7_WRONG_FIELD;
  if (v->IsNull()) { out.clear(); return VE_OK; }
  if (v->GetStorage() != DBQ7FieldValue::Storage::kBytes) return VE_DBQ7_WRONG_VALUE_KIND;
  out = v->GetBytes();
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
  if (IsRealKind(kind)) { fValues[size_t(field)].SetReal(Real(v)); _Mark(field); return VE_OK; }
  if (!IsIntegerKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (kind == DBQ7_Bool) v = v != 0;
  if (!InRange(kind, v)) return ThrowError(VE_DBQ7_VALUE_OUT_OF_RANGE, VString::FromLongValue(field));
  fValues[size_t(field)].SetInteger(v);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetBoolean(sLONG field, bool v) { return SetLong8(field, v ? 1 : 0); }

VError CDBQ7Record::SetReal(sLONG field, Real v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (IsRealKind(kind)) { fValues[size_t(field)].SetReal(kind == DBQ7_Float ? Real(float(v)) : v); _Mark(field); return VE_OK; }
  if (!IsIntegerKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (!std::isfinite(v) || v < -9.2e18 || v > 9.2e18) return ThrowError(VE_DBQ7_VALUE_OUT_OF_RANGE);
  return SetLong8(field, sLONG8(v));
}

VError CDBQ7Record::SetString(sLONG field, const VString& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (!IsTextKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (v.IsNull()) fValues[size_t(field)].SetNull();
  else fValues[size_t(field)].SetText(v);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetTime(sLONG field, sLONG8 ms) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (kind != DBQ7_Time) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  fValues[size_t(field)].SetInteger(ms);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetDuration(sLONG field, sLONG8 ms) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (kind != DBQ7_Duration) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  fValues[size_t(field)].SetInteger(ms);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetBlob(sLONG field, const void* data, VSize size) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (!IsBytesKind(kind)) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (kind == DBQ7_UUID && size != 16) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  if (size > 0 && !data) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  fValues[size_t(field)].SetBytes(data, size);
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetUUID(sLONG field, const DBQ7UUID& v) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  if (kind != DBQ7_UUID) return ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(field));
  return SetBlob(field, v.fBytes.data(), 16);
}

VError CDBQ7Record::SetNull(sLONG field) {
  sWORD kind;
  if (VError err = _CheckWrite(field, kind)) return err;
  fValues[size_t(field)].SetNull();
  _Mark(field);
  return VE_OK;
}

VError CDBQ7Record::SetFieldValue(sLONG field, const DBQ7FieldValue& v) {
  switch (v.GetStorage()) {
    case DBQ7FieldValue::Storage::kNull: return SetNull(field);
    case DBQ7FieldValue::Storage::kInteger: {
      sWORD kind;
      if (VError err = _CheckWrite(field, kind)) return err;
      if (kind == DBQ7_Time || kind == DBQ7_Duration) { fValues[size_t(field)].SetInteger(v.GetInteger()); _Mark(field); return VE_OK; }
      return SetLong8(field, v.GetInteger());
    }
    case DBQ7FieldValue::Storage::kReal: return SetReal(field, v.GetReal());
    case DBQ7FieldValue::Storage::kText: return SetString(field, v.GetText());
    case DBQ7FieldValue::Storage::kBytes: return SetBlob(field, v.GetBytes().data(), v.GetBytes().size());
  }
  return VE_OK;
}

bool CDBQ7Record::IsFieldModified(sLONG field) const {
  return field >= 1 && size_t(field) < fFieldStamps.size() && fFieldStamps[size_t(field)] != 0;
}

uLONG CDBQ7Record::GetFieldModificationStamp(sLONG field) const {
  return field >= 1 && size_t(field) < fFieldStamps.size() ? fFieldStamps[size_t(field)] : 0;
}

VError CDBQ7Record::Touch(sLONG field) {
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

VError CDBQ7Record::Save() {
  if (fReadOnly) return ThrowError(VE_DBQ7_RECORD_READ_ONLY);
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
        StDBQ7Statement st(conn.Prepare(sql));
        if (!st) return GetLastError() ? GetLastError() : VE_DBQ7_SQL_ENGINE;
        sqlite3_stmt* s = st.Get();
        sqlite3_bind_int64(s, 1, fID);
        for (size_t f = 1; f < fValues.size(); ++f) {
          const DBQ7FieldValue& v = fValues[f];
          int idx = int(f) + 1;
          switch (v.GetStorage()) {
            case DBQ7FieldValue::Storage::kNull: sqlite3_bind_null(s, idx); break;
            case DBQ7FieldValue::Storage::kInteger: sqlite3_bind_int64(s, idx, v.GetInteger()); break;
            case DBQ7FieldValue::Storage::kReal: sqlite3_bind_double(s, idx, v.GetReal()); break;
            case DBQ7FieldValue::Storage::kText: BindVString(s, idx, v.GetText()); break;
            case DBQ7FieldValue::Storage::kBytes:
              if (v.GetBytes().empty()) sqlite3_bind_zeroblob(s, idx, 0);
              else sqlite3_bind_blob(s, idx, v.GetBytes().data(), int(v.GetBytes().size()), SQLITE_STATIC);
              break;
          }
        }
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

VError CDBQ7Record::Delete() {
  if (fReadOnly) return ThrowError(VE_DBQ7_RECORD_READ_ONLY);
  if (fIsNew) return ThrowError(VE_DBQ7_RECORD_NOT_FOUND);
  return fTable->DeleteRecord(fID, fContext.Get());
}

}  // namespace vkit
