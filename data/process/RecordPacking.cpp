#include "data/process/RecordPacking.h"

#include <memory>
#include <utility>
#include <vector>

#include "data/VDBQ7TableProxy.h"
#include "data/language/VDBRecord.h"
#include "data/language/VDBTableContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/values/VValue.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr uint16_t kFormat = 2, kFormatSwapped = 0x200;
constexpr uint16_t kLegacyFormat = 1, kLegacyFormatSwapped = 0x100;

using FieldValues = std::vector<std::pair<sWORD, std::unique_ptr<VValueSingle>>>;

// Reads every field number and value up to the terminator; false on any stream error or a
// kind no value class stands for. Values of fields the table does not have are dropped.
bool ReadFieldValues(VStream& stream, const VDBQ7TableProxy* table, FieldValues& out) {
  for (;;) {
    const sWORD field = stream.GetWord();
    if (stream.GetLastError() != VE_OK) return false;
    if (field == 0) return true;
    const uint16_t kind = uint16_t(stream.GetWord());
    if (stream.GetLastError() != VE_OK) return false;
    std::unique_ptr<VValueSingle> value(VValue::NewValueFromValueKind(ValueKind(kind)));
    if (!value || value->ReadFromStream(&stream) != VE_OK || stream.GetLastError() != VE_OK) return false;
    const critere* entry = table && field >= 1 && field <= table->GetFieldCount() ? table->GetEntry(field) : nullptr;
    if (entry && entry->fField) out.emplace_back(field, std::move(value));
  }
}

// Assigns the values to the record's fields; the first refusal gives its code and the
// field's type code.
int32_t AssignFieldValues(VDBRecord& record, const FieldValues& values, uint8_t& failingKind) {
  for (const auto& [field, value] : values) {
    if (const sLONG rc = record.SetFieldVValue(field, value->Clone(), kRecordTakesValue); rc != kRecordOK) {
      failingKind = GetFieldKind(record.GetTable(), field);
      return rc;
    }
  }
  return kPackOK;
}

}  // namespace

int32_t PackRecord(VDBTableContext* context, VMemoryBuffer<>& buffer) {
  if (!context || !context->IsCurrentRecordLoaded()) {
    buffer.Clear();
    return kPackNoRecord;
  }
  VPtrStream stream;
  stream.OpenWriting();
  int32_t result = stream.PutWord(sWORD(kFormat)) == VE_OK ? kPackOK : kPackNoRecord;
  VDBRecord* record = context->GetCurrentRecord();
  for (VFieldIterator it(context->GetTable()); it && result == kPackOK; ++it) {
    VValueSingle* value = nullptr;
    bool owned = false;
    if (const sLONG rc = record->GetFieldVValue(it.GetField(), false, &value, &owned); rc != kRecordOK) {
      result = rc;
      break;
    }
    if (value && !value->IsNull()) {
      stream.PutWord(it.GetField());
      stream.PutWord(sWORD(value->GetValueKind()));
      value->WriteToStream(&stream);
      if (stream.GetLastError() != VE_OK) result = kPackNoRecord;
    }
    if (owned) delete value;
  }
  stream.PutWord(0);
  stream.CloseWriting();
  const VSize size = stream.GetDataSize();
  buffer.Clear();
  if (!buffer.PutData(0, stream.GetDataPtr(), size) && result == kPackOK) result = kPackNoRecord;
  return result;
}

int32_t UnpackRecord(VDBTableContext* context, const void* data, int32_t length, bool newRecord,
                     uint8_t& failingKind) {
  failingKind = kPackNoField;
  if (!context || !data || length < 2) return kUnpackFailed;
  uint16_t format = 0;
  std::memcpy(&format, data, sizeof format);
  // The record the data go into: a new one, or the current one (which must be a record).
  VRefPtr<VDBRecord> target;
  if (newRecord) {
    CDBQ7Table* table = context->GetDBQ7Table();
    VRefPtr<CDBQ7Record> engine = AdoptRef(table ? table->NewRecord(context->GetDBQ7BaseContext()) : nullptr);
    if (!engine) return kUnpackFailed;
    target = AdoptRef<VDBRecord>(new VDBRecord_dbq7(context, engine.Get()));
  } else {
    target = VRefPtr<VDBRecord>(context->GetCurrentRecord());
  }
  if (!target || !target->GetDBQ7Record()) return kUnpackFailed;
  if (format == kLegacyFormat || format == kLegacyFormatSwapped) return kUnpackFailed;

  FieldValues values;
  if (format == kFormat || format == kFormatSwapped) {
    VPtrStream stream(data, VSize(length));
    if (stream.OpenReading() != VE_OK) return kUnpackFailed;
    stream.SetNeedSwap(format == kFormatSwapped);
    stream.GetWord();
    const bool read = ReadFieldValues(stream, context->GetTable(), values);
    stream.CloseReading();
    if (!read) return kUnpackFailed;
    // Tried first on a record of its own, so that a refusal changes nothing.
    CDBQ7Table* table = context->GetDBQ7Table();
    VRefPtr<CDBQ7Record> scratch = AdoptRef(table ? table->NewRecord(context->GetDBQ7BaseContext()) : nullptr);
    if (!scratch) return kUnpackFailed;
    VRefPtr<VDBRecord> trial = AdoptRef<VDBRecord>(new VDBRecord_dbq7(context, scratch.Get()));
    if (const int32_t rc = AssignFieldValues(*trial, values, failingKind); rc != kPackOK) return rc;
  }
  // Any other format word reads no field: the record is taken as it stands (cleared).
  if (!newRecord) target->NullifyAllFields();
  if (const int32_t rc = AssignFieldValues(*target, values, failingKind); rc != kPackOK) return rc;
  if (newRecord) context->SetCurrentRecord(target.Get());
  return kPackOK;
}

}  // namespace q7
