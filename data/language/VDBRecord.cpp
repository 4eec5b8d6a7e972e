#include "data/language/VDBRecord.h"

#include <vector>

#include "language/values/arrays/TextChars.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlob.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

namespace {

void MakeLong(champvar& cell, sLONG value) {
  BuildEmptyCV(kCV_Long, 0, cell);
  cell.Set<sLONG>(value);
}

// The value-cell kind the null record answers for a field: that of its values, an integer
// read as a long integer.
uint8_t NullCellKind(const VDBQ7TableProxy* table, sWORD field, sWORD* outLength) {
  const uint8_t kind = GetFieldKind(table, field, outLength, true);
  return kind == kFieldInteger ? uint8_t(kCV_Long) : kind;
}

}  // namespace

// --- shared -----------------------------------------------------------------------------

bool VDBRecord::IsValidField(sWORD field) const {
  const VDBQ7TableProxy* table = GetTable();
  const critere* e = table ? table->GetEntry(field) : nullptr;
  return e && e->fField;
}

sLONG VDBRecord::GetFieldString(sWORD field, bool flag, VString& out) const {
  champvar cell;
  BuildEmptyCV(kCV_Undefined, 0, cell);
  sLONG rc = GetFieldValue(field, flag, cell);
  if (rc == kRecordOK && !CVToString(cell, out)) {
    out.Clear();
    rc = kRecordBadKind;
  }
  DisposeCV(cell);
  return rc;
}

sLONG VDBRecord::SetFieldString(sWORD field, const VString& text) {
  champvar cell;
  if (VStringToCV(text, cell) != 0) return kRecordBadKind;
  return SetFieldValue(field, cell, kRecordTakesValue);
}

// --- engine records ---------------------------------------------------------------------

VDBRecord_dbq7::VDBRecord_dbq7(VDBTableContext* context, CDBQ7Record* record)
    : VDBRecord(context), fRecord(record), fIsOrWasNew(record && record->IsNew()) {
  if (fRecord) {
    fRecord->Retain();
    fModifiedInCycle.assign(size_t(fRecord->CountFields()) + 1, false);  // sized once
  }
}

VDBRecord_dbq7::~VDBRecord_dbq7() {
  if (fRecord) fRecord->Release();
}

void VDBRecord_dbq7::EngineRecordMadeNew() {
  fIsOrWasNew = true;
  fModifiedInCycle.assign(fRecord ? size_t(fRecord->CountFields()) + 1 : 0, false);
}

VDBRecord* VDBRecord_dbq7::Clone() const {
  VRefPtr<CDBQ7Record> copy = AdoptRef(fRecord ? fRecord->Clone() : nullptr);
  return copy ? new VDBRecord_dbq7(GetTableContext(), copy.Get()) : nullptr;
}

void VDBRecord_dbq7::_SetModifiedInCycle(sWORD field, bool modified) {
  if (field < 0) return;
  if (size_t(field) >= fModifiedInCycle.size()) {
    if (!modified) return;
    fModifiedInCycle.resize(size_t(field) + 1);
  }
  fModifiedInCycle[size_t(field)] = modified;
}

sLONG VDBRecord_dbq7::GetRecordNumber() const { return fRecord ? sLONG(fRecord->GetID()) : -1; }

bool VDBRecord_dbq7::IsFieldModified(sWORD field) const { return fRecord && fRecord->IsFieldModified(field); }

void VDBRecord_dbq7::SetFieldModified(sWORD field) {
  if (IsValidField(field)) _Written(field);
}

bool VDBRecord_dbq7::IsAnyFieldModified() const { return fRecord && fRecord->IsModified(); }

void VDBRecord_dbq7::SetFieldModifiedInCycle(sWORD field, bool modified) {
  _SetModifiedInCycle(field, modified);
}

bool VDBRecord_dbq7::IsNewRecord() const { return fRecord && fRecord->IsNew(); }

uLONG VDBRecord_dbq7::GetFieldModificationStamp(sWORD field) const {
  return fRecord ? fRecord->GetFieldModificationStamp(field) : 0;
}

void VDBRecord_dbq7::TouchField(sWORD field) {
  // A read-only record refuses (the engine would raise an error); a valid field of a
  // writable one cannot, so it is touched without a quiet error scope (every write comes here).
  if (!fRecord || fRecord->IsReadOnly() || !IsValidField(field)) return;
  fRecord->Touch(field);
}

void VDBRecord_dbq7::_Written(sWORD field) {
  _SetModifiedInCycle(field, true);
  if (fRecord && !fRecord->IsReadOnly()) fRecord->Touch(field);  // the field was found valid
}

sLONG VDBRecord_dbq7::_GetValue(sWORD field, VValueSingle** outValue) const {
  *outValue = nullptr;
  if (!fRecord || !IsValidField(field)) return kRecordBadField;
  *outValue = fRecord->GetFieldValue(field);
  return *outValue ? kRecordOK : kRecordNoValue;
}

sLONG VDBRecord_dbq7::GetFieldValue(sWORD field, bool old, champvar& outCell) const {
  VValueSingle* value = nullptr;
  const sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) {
    BuildEmptyCV(kCV_Undefined, 0, outCell);
    return rc;
  }
  if (old && fRecord->IsFieldModified(field)) {
    // The value as loaded: the saved record read again without a lock; a record never
    // saved has no loaded value and answers its field's empty value.
    VRefPtr<CDBQ7Record> saved;
    if (!fRecord->IsNew())
      saved = AdoptRef(fRecord->GetTable()->LoadRecord(fRecord->GetID(), 0, fRecord->GetContext()));
    if (const VValueSingle* loaded = saved ? saved->GetFieldValue(field) : nullptr) return VValueToCV(*loaded, outCell);
    sWORD length = 0;
    BuildEmptyCV(NullCellKind(GetTable(), field, &length), length, outCell);
    return kRecordOK;
  }
  return VValueToCV(*value, outCell);
}

sLONG VDBRecord_dbq7::_StoreCell(sWORD field, const champvar& cell, VValueSingle& value, sLONG flags) {
  sLONG rc = CVToVValue(cell, value);
  if (rc == kRecordBadKind) {
    sWORD length = 0;
    const uint8_t kind = GetFieldKind(GetTable(), field, &length);
    champvar converted;
    if (copycv_adjustetype_uninitialized(cell, converted, kind, length, unsigned(flags))) {
      rc = CVToVValue(converted, value);
      DisposeCV(converted);
    }
  }
  return rc;
}

sLONG VDBRecord_dbq7::SetFieldValue(sWORD field, champvar& cell, sLONG flags) {
  VValueSingle* value = nullptr;
  sLONG rc = _GetValue(field, &value);
  if (rc == kRecordOK) {
    rc = _StoreCell(field, cell, *value, flags);
    _Written(field);
  }
  if (flags & kRecordTakesValue) effcv(cell);
  return rc;
}

sLONG VDBRecord_dbq7::GetFieldVValue(sWORD field, bool, VValueSingle** outValue, bool* outOwned) {
  if (outOwned) *outOwned = false;
  return _GetValue(field, outValue);
}

sLONG VDBRecord_dbq7::SetFieldVValue(sWORD field, VValueSingle* given, sLONG flags) {
  if (!given) return kRecordNoValueGiven;
  VValueSingle* value = nullptr;
  sLONG rc = _GetValue(field, &value);
  if (rc == kRecordOK) {
    if (given->GetValueKind() == value->GetValueKind()) {
      value->FromValue(*given);
    } else {
      champvar cell;
      rc = VValueToCV(*given, cell);
      if (rc == kRecordOK) rc = _StoreCell(field, cell, *value, 0);
      DisposeCV(cell);
    }
    _Written(field);
  }
  if (flags & kRecordTakesValue) delete given;
  return rc;
}

sLONG VDBRecord_dbq7::GetFieldString(sWORD field, bool, VString& out) const {
  VValueSingle* value = nullptr;
  const sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) { out.Clear(); return rc; }
  if (value->GetValueKind() != VK_STRING) { out.Clear(); return kRecordBadKind; }
  out = *static_cast<VString*>(value);
  return kRecordOK;
}

sLONG VDBRecord_dbq7::SetFieldString(sWORD field, const VString& text) {
  VValueSingle* value = nullptr;
  const sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) return rc;
  if (value->GetValueKind() != VK_STRING) return kRecordBadKind;
  value->FromString(text);
  _Written(field);
  return kRecordOK;
}

sLONG VDBRecord_dbq7::GetFieldStringLength(sWORD field, sLONG& outLength, bool unicode) const {
  outLength = 0;
  VValueSingle* value = nullptr;
  sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) return rc;
  if (value->GetValueKind() != VK_STRING) return kRecordBadKind;
  const VString& text = *static_cast<VString*>(value);
  if (unicode) {
    outLength = sLONG(text.GetLength());
    return kRecordOK;
  }
  champvar cell;
  if ((rc = VStringToCV(text, cell)) != kRecordOK) return rc;
  rc = GetCVCharLength(cell, outLength, false);
  DisposeCV(cell);
  return rc;
}

sLONG VDBRecord_dbq7::GetFieldIndexedValue(sWORD field, sLONG index, champvar& outCell, bool unicode) const {
  VValueSingle* value = nullptr;
  sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) {
    BuildEmptyCV(kCV_Undefined, 0, outCell);
    return rc;
  }
  if (value->GetValueKind() == VK_BLOB) {
    const auto& blob = *static_cast<VBlob*>(value);
    MakeLong(outCell, 0);
    if (index < 1 || VSize(index) > blob.GetSize()) return kRecordOutOfRange;
    uint8_t byte = 0;
    VSize copied = 0;
    StErrorContextInstaller quiet(false, true);
    if (blob.GetData(&byte, 1, VSize(index - 1), &copied) != VE_OK || copied != 1) return kRecordNoValue;
    outCell.Set<sLONG>(byte);
    return kRecordOK;
  }
  if (value->GetValueKind() != VK_STRING) {
    BuildEmptyCV(kCV_Undefined, 0, outCell);
    return kRecordBadKind;
  }
  const VString& text = *static_cast<VString*>(value);
  if (unicode) {
    if (index < 1 || index > sLONG(text.GetLength())) {
      VStringToCV(VString(), outCell);
      return kRecordOutOfRange;
    }
    VStringToCV(VString(text.GetCPointer() + (index - 1), 1), outCell);
    return kRecordOK;
  }
  champvar cell;
  if ((rc = VStringToCV(text, cell)) != kRecordOK) {
    BuildEmptyCV(kCV_String, 0, outCell);
    return rc;
  }
  rc = GetCVIndexedChar(cell, index, outCell, false);
  DisposeCV(cell);
  return rc;
}

sLONG VDBRecord_dbq7::SetFieldIndexedValue(sWORD field, sLONG index, const champvar& given, bool unicode) {
  VValueSingle* value = nullptr;
  sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) return rc;
  if (value->GetValueKind() == VK_BLOB) {
    auto& blob = *static_cast<VBlob*>(value);
    sWORD number = 0;
    if (!CVToWord(given, &number, false)) return kRecordBadKind;
    if (index < 1 || VSize(index) > blob.GetSize()) return kRecordOutOfRange;
    const uint8_t byte = uint8_t(number & 0xFF);
    StErrorContextInstaller quiet(false, true);
    if (blob.PutData(&byte, 1, VSize(index - 1)) != VE_OK) return kRecordNoValue;
    _Written(field);
    return kRecordOK;
  }
  if (value->GetValueKind() != VK_STRING) return kRecordBadKind;
  auto& text = *static_cast<VString*>(value);
  if (unicode) {
    if (index < 1 || index > sLONG(text.GetLength())) return kRecordOutOfRange;
    VString replacement;
    if (!CVToString(given, replacement)) return kRecordBadKind;
    if (replacement.IsEmpty()) return kRecordOutOfRange;
    VString changed = text;
    changed.StdForModify()[size_t(index - 1)] = replacement.GetCPointer()[0];
    text.FromString(changed);
    _Written(field);
    return kRecordOK;
  }
  champvar cell;
  if ((rc = VStringToCV(text, cell)) != kRecordOK) return rc;
  rc = SetCVIndexedChar(cell, index, given, false);
  if (rc == kRecordOK) {
    rc = CVToVValue(cell, *value);
    _Written(field);
  }
  DisposeCV(cell);
  return rc;
}

sLONG VDBRecord_dbq7::GetFieldBlobSize(sWORD field, sLONG& outSize) const {
  outSize = 0;
  VValueSingle* value = nullptr;
  const sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) return rc;
  if (value->GetValueKind() != VK_BLOB) return kRecordBadKind;
  outSize = sLONG(static_cast<VBlob*>(value)->GetSize());
  return kRecordOK;
}

sLONG VDBRecord_dbq7::SetFieldBlobSize(sWORD field, sLONG size, bool fill, uint8_t fillByte) {
  VValueSingle* value = nullptr;
  const sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) return rc;
  if (value->GetValueKind() != VK_BLOB) return kRecordBadKind;
  auto& blob = *static_cast<VBlob*>(value);
  const VSize old = blob.GetSize();
  StErrorContextInstaller quiet(false, true);
  // A negative size is refused as the engine refuses one it cannot allocate.
  const bool ok = size >= 0 && blob.SetSize(VSize(size)) == VE_OK;
  if (ok && fill && VSize(size) > old) {
    std::vector<uint8_t> added(VSize(size) - old, fillByte);
    blob.PutData(added.data(), added.size(), old);
  }
  _Written(field);
  return ok ? kRecordOK : kRecordBlobRefused;
}

sLONG VDBRecord_dbq7::SetFieldBlobData(sWORD field, const void* data, sLONG length) {
  VValueSingle* value = nullptr;
  const sLONG rc = _GetValue(field, &value);
  if (rc != kRecordOK) return rc;
  if (value->GetValueKind() != VK_BLOB) return kRecordBadKind;
  auto& blob = *static_cast<VBlob*>(value);
  StErrorContextInstaller quiet(false, true);
  const bool ok = length >= 0 && (data || length == 0) && blob.SetSize(VSize(length)) == VE_OK &&
                  (length == 0 || blob.PutData(data, VSize(length), 0) == VE_OK);
  _Written(field);
  return ok ? kRecordOK : kRecordBlobRefused;
}

bool VDBRecord_dbq7::ReserveRecordNumber() { return IsNewRecord() && fRecord->ReserveRecordNumber() >= 0; }

void VDBRecord_dbq7::NullifyAllFields() {
  if (!fRecord) return;
  StErrorContextInstaller quiet(false, true);
  for (sLONG f = 1; f <= fRecord->CountFields(); ++f)
    if (IsValidField(sWORD(f)) && fRecord->SetNull(f) == VE_OK) _SetModifiedInCycle(sWORD(f), true);
}

bool VDBRecord_dbq7::IsValueMissingForMandatoryField(sWORD field) const {
  VValueSingle* value = nullptr;
  if (_GetValue(field, &value) != kRecordOK) return false;
  if (value->IsNull()) return true;
  switch (value->GetValueKind()) {
    case VK_WORD: case VK_LONG: return value->GetLong() == 0;
    case VK_REAL: return value->GetReal() == 0.0;
    case VK_TIME: {
      sWORD year = 0, month = 0, day = 0;
      static_cast<VTime*>(value)->GetUTCDate(year, month, day);
      return year == 0 && month == 0 && day == 0;
    }
    case VK_DURATION: return value->GetLong8() == 0;
    case VK_STRING: return static_cast<VString*>(value)->IsEmpty();
    case VK_BLOB: return static_cast<VBlob*>(value)->GetSize() == 0;
    default: return false;
  }
}

// --- the null record --------------------------------------------------------------------

VDBRecord* VDBRecord_null::Clone() const {
  VDBRecord* same = GetTableContext() ? GetTableContext()->GetDefaultNullRecord() : nullptr;
  if (same) same->Retain();
  return same;
}

sLONG VDBRecord_null::GetFieldValue(sWORD field, bool, champvar& outCell) const {
  if (!IsValidField(field)) {
    BuildEmptyCV(kCV_Undefined, 0, outCell);
    return kRecordBadField;
  }
  sWORD length = 0;
  const uint8_t kind = NullCellKind(GetTable(), field, &length);
  BuildEmptyCV(kind, length, outCell);
  return kRecordOK;
}

sLONG VDBRecord_null::SetFieldValue(sWORD field, champvar& cell, sLONG flags) {
  if (flags & kRecordTakesValue) effcv(cell);
  return IsValidField(field) ? kRecordOK : kRecordBadField;
}

sLONG VDBRecord_null::GetFieldVValue(sWORD field, bool flag, VValueSingle** outValue, bool* outOwned) {
  *outValue = nullptr;
  if (outOwned) *outOwned = false;
  champvar cell;
  sLONG rc = GetFieldValue(field, flag, cell);
  if (rc == kRecordOK) {
    rc = CVToVValue(cell, outValue);
    if (outOwned) *outOwned = *outValue != nullptr;
  }
  DisposeCV(cell);
  return rc;
}

sLONG VDBRecord_null::SetFieldVValue(sWORD field, VValueSingle* value, sLONG flags) {
  if (flags & kRecordTakesValue) delete value;
  return IsValidField(field) ? kRecordOK : kRecordBadField;
}

sLONG VDBRecord_null::GetFieldIndexedValue(sWORD field, sLONG, champvar& outCell, bool) const {
  BuildEmptyCV(kCV_Undefined, 0, outCell);
  if (!IsValidField(field)) return kRecordBadField;
  const uint8_t kind = GetFieldKind(GetTable(), field);
  return kind == kFieldAlpha || kind == kFieldText || kind == kFieldBlob ? kRecordOutOfRange : kRecordBadKind;
}

sLONG VDBRecord_null::SetFieldIndexedValue(sWORD field, sLONG, const champvar&, bool) {
  return IsValidField(field) ? kRecordNullRecord : kRecordBadField;
}

sLONG VDBRecord_null::GetFieldStringLength(sWORD field, sLONG& outLength, bool) const {
  outLength = 0;
  if (!IsValidField(field)) return kRecordBadField;
  const uint8_t kind = GetFieldKind(GetTable(), field);
  return kind == kFieldAlpha || kind == kFieldText ? kRecordOK : kRecordBadKind;
}

sLONG VDBRecord_null::GetFieldBlobSize(sWORD field, sLONG& outSize) const {
  outSize = 0;
  if (!IsValidField(field)) return kRecordBadField;
  return GetFieldKind(GetTable(), field) == kFieldBlob ? kRecordOK : kRecordBadKind;
}

}  // namespace q7
