// A record as a process sees it: field values read and assigned in the language's value
// cells and in the toolbox's typed values, the fields modified, and the flags forms and
// triggers need. VDBRecord_dbq7 wraps an engine record; VDBRecord_null stands for "no
// record": it reads empty values of each field's kind and accepts and drops assignments.
// Field operations return the codes below and never push an error.
#pragma once

#include <vector>

#include "data/language/VDBTableContext.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {
class CDBQ7Record;
}

namespace q7 {

enum : sLONG {
  kRecordOK = 0,
  kRecordBadField = -1,       // the field number is not valid
  kRecordBadKind = -2,        // not the kind the operation needs, or no conversion
  kRecordBlobRefused = -3,    // the engine refused a BLOB's new size or data
  kRecordNoValue = -4,        // no value for the field, or one byte refused
  kRecordNoValueGiven = -5,   // the value argument is null
  kRecordNullRecord = -6,     // not possible on the null record
  kRecordOutOfRange = -7,     // character or byte index out of range, or empty replacement
};

// Bit of the set flags: the record disposes of the given cell or value.
constexpr sLONG kRecordTakesValue = 2;

class VDBRecord : public vkit::VRefCountedObject {
 public:
  explicit VDBRecord(VDBTableContext* context) : fContext(context) {}

  VDBTableContext* GetTableContext() const { return fContext; }
  VDBQ7TableProxy* GetTable() const { return fContext ? fContext->GetTable() : nullptr; }
  // At least 1, at most the field count, with an engine field.
  bool IsValidField(sWORD field) const;

  virtual VDBRecord* Clone() const = 0;
  virtual sLONG GetRecordNumber() const = 0;
  virtual bool IsFieldModified(sWORD field) const = 0;
  virtual void SetFieldModified(sWORD field) = 0;
  virtual bool IsAnyFieldModified() const = 0;
  virtual bool IsFieldModifiedInCycle(sWORD field) const = 0;
  virtual void SetFieldModifiedInCycle(sWORD field, bool modified) = 0;
  virtual void ClearAllFieldsModifiedInCycle() = 0;
  virtual bool IsNewRecord() const = 0;
  virtual bool IsOrWasNewRecord() const = 0;
  virtual void ClearIsOrWasNewRecord() = 0;
  virtual void SetIsOrWasNewRecord() = 0;
  virtual bool IsValueMissingForMandatoryField(sWORD field) const = 0;
  virtual vkit::uLONG GetFieldModificationStamp(sWORD field) const = 0;
  virtual void TouchField(sWORD field) = 0;
  virtual sLONG GetFieldValue(sWORD field, bool flag, champvar& outCell) const = 0;
  virtual sLONG SetFieldValue(sWORD field, champvar& cell, sLONG flags) = 0;
  // outOwned tells whether the caller must delete the value.
  virtual sLONG GetFieldVValue(sWORD field, bool flag, vkit::VValueSingle** outValue, bool* outOwned) = 0;
  virtual sLONG SetFieldVValue(sWORD field, vkit::VValueSingle* value, sLONG flags) = 0;
  virtual sLONG GetFieldString(sWORD field, bool flag, vkit::VString& out) const;
  virtual sLONG SetFieldString(sWORD field, const vkit::VString& text);
  virtual sLONG GetFieldIndexedValue(sWORD field, sLONG index, champvar& outCell, bool unicode) const = 0;
  virtual sLONG SetFieldIndexedValue(sWORD field, sLONG index, const champvar& cell, bool unicode) = 0;
  virtual sLONG GetFieldStringLength(sWORD field, sLONG& outLength, bool unicode) const = 0;
  virtual sLONG GetFieldBlobSize(sWORD field, sLONG& outSize) const = 0;
  virtual sLONG SetFieldBlobSize(sWORD field, sLONG size, bool fill, uint8_t fillByte) = 0;
  virtual sLONG SetFieldBlobData(sWORD field, const void* data, sLONG length) = 0;
  virtual bool ReserveRecordNumber() = 0;
  virtual void NullifyAllFields() = 0;
  virtual vkit::CDBQ7Record* GetDBQ7Record() const = 0;

 private:
  VDBTableContext* fContext;  // not owned: the context outlives its records
};

class VDBRecord_dbq7 : public VDBRecord {
 public:
  // Retains the engine record.
  VDBRecord_dbq7(VDBTableContext* context, vkit::CDBQ7Record* record);
  ~VDBRecord_dbq7() override;

  VDBRecord* Clone() const override;
  sLONG GetRecordNumber() const override;
  bool IsFieldModified(sWORD field) const override;
  void SetFieldModified(sWORD field) override;
  bool IsAnyFieldModified() const override;
  bool IsFieldModifiedInCycle(sWORD field) const override {
    return field >= 0 && size_t(field) < fModifiedInCycle.size() && fModifiedInCycle[size_t(field)];
  }
  void SetFieldModifiedInCycle(sWORD field, bool modified) override;
  void ClearAllFieldsModifiedInCycle() override { fModifiedInCycle.clear(); }
  bool IsNewRecord() const override;
  bool IsOrWasNewRecord() const override { return fIsOrWasNew; }
  void ClearIsOrWasNewRecord() override { fIsOrWasNew = false; }
  void SetIsOrWasNewRecord() override { fIsOrWasNew = true; }
  bool IsValueMissingForMandatoryField(sWORD field) const override;
  vkit::uLONG GetFieldModificationStamp(sWORD field) const override;
  void TouchField(sWORD field) override;
  sLONG GetFieldValue(sWORD field, bool flag, champvar& outCell) const override;
  sLONG SetFieldValue(sWORD field, champvar& cell, sLONG flags) override;
  sLONG GetFieldVValue(sWORD field, bool flag, vkit::VValueSingle** outValue, bool* outOwned) override;
  sLONG SetFieldVValue(sWORD field, vkit::VValueSingle* value, sLONG flags) override;
  sLONG GetFieldString(sWORD field, bool flag, vkit::VString& out) const override;
  sLONG SetFieldString(sWORD field, const vkit::VString& text) override;
  sLONG GetFieldIndexedValue(sWORD field, sLONG index, champvar& outCell, bool unicode) const override;
  sLONG SetFieldIndexedValue(sWORD field, sLONG index, const champvar& cell, bool unicode) override;
  sLONG GetFieldStringLength(sWORD field, sLONG& outLength, bool unicode) const override;
  sLONG GetFieldBlobSize(sWORD field, sLONG& outSize) const override;
  sLONG SetFieldBlobSize(sWORD field, sLONG size, bool fill, uint8_t fillByte) override;
  sLONG SetFieldBlobData(sWORD field, const void* data, sLONG length) override;
  bool ReserveRecordNumber() override;
  void NullifyAllFields() override;
  vkit::CDBQ7Record* GetDBQ7Record() const override { return fRecord; }
  // The engine made its record new again in place (CDBQ7Table::NewRecord with a reusable
  // record): the wrapper becomes that of a new record, as if just made for it.
  void EngineRecordMadeNew();

 private:
  // The engine's value object of a field (owned by the engine record), or the error code.
  sLONG _GetValue(sWORD field, vkit::VValueSingle** outValue) const;
  // The field, found valid (by _GetValue or IsValidField), counts as written in this cycle
  // and modified in the engine.
  void _Written(sWORD field);
  // A cell of any kind stored into a field's value, converted to the field's kind if need be.
  sLONG _StoreCell(sWORD field, const champvar& cell, vkit::VValueSingle& value, sLONG flags);

  vkit::CDBQ7Record* fRecord;
  bool fIsOrWasNew;
  // By field number: written in this cycle (a flag per field: records are written often).
  std::vector<bool> fModifiedInCycle;
  void _SetModifiedInCycle(sWORD field, bool modified);
};

class VDBRecord_null : public VDBRecord {
 public:
  using VDBRecord::VDBRecord;

  VDBRecord* Clone() const override;
  sLONG GetRecordNumber() const override { return -1; }
  bool IsFieldModified(sWORD) const override { return false; }
  void SetFieldModified(sWORD) override {}
  bool IsAnyFieldModified() const override { return false; }
  bool IsFieldModifiedInCycle(sWORD) const override { return false; }
  void SetFieldModifiedInCycle(sWORD, bool) override {}
  void ClearAllFieldsModifiedInCycle() override {}
  bool IsNewRecord() const override { return false; }
  bool IsOrWasNewRecord() const override { return false; }
  void ClearIsOrWasNewRecord() override {}
  void SetIsOrWasNewRecord() override {}
  bool IsValueMissingForMandatoryField(sWORD) const override { return false; }
  vkit::uLONG GetFieldModificationStamp(sWORD) const override { return 0; }
  void TouchField(sWORD) override {}
  sLONG GetFieldValue(sWORD field, bool flag, champvar& outCell) const override;
  sLONG SetFieldValue(sWORD field, champvar& cell, sLONG flags) override;
  sLONG GetFieldVValue(sWORD field, bool flag, vkit::VValueSingle** outValue, bool* outOwned) override;
  sLONG SetFieldVValue(sWORD field, vkit::VValueSingle* value, sLONG flags) override;
  sLONG GetFieldIndexedValue(sWORD field, sLONG index, champvar& outCell, bool unicode) const override;
  sLONG SetFieldIndexedValue(sWORD field, sLONG index, const champvar& cell, bool unicode) override;
  sLONG GetFieldStringLength(sWORD field, sLONG& outLength, bool unicode) const override;
  sLONG GetFieldBlobSize(sWORD field, sLONG& outSize) const override;
  sLONG SetFieldBlobSize(sWORD, sLONG, bool, uint8_t) override { return kRecordNullRecord; }
  sLONG SetFieldBlobData(sWORD, const void*, sLONG) override { return kRecordNullRecord; }
  bool ReserveRecordNumber() override { return false; }
  void NullifyAllFields() override {}
  vkit::CDBQ7Record* GetDBQ7Record() const override { return nullptr; }
};

}  // namespace q7
