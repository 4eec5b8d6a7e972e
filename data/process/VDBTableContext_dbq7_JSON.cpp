// The selection of an engine table context to and from JSON: one template copy per record,
// made while the record is current; JSON objects written into the selected records by
// field name, surplus elements creating records.
#include "data/process/DataServices.h"
#include "data/process/Progress.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "data/process/VDBTableContext_dbq7.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/forms/VJSONClonerQ7.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/forms/VJSONWriterQ7.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

namespace {

// A JSON value into a field of an engine record, by the field's kind.
VError StoreJSONValue(CDBQ7Record* record, CDBQ7Field* field, const VJSONValue& value, bool localDates) {
  const sLONG n = field->GetNum();
  if (value.IsNull()) return record->SetNull(n);
  switch (field->GetTyp()) {
    case DBQ7_Bool: return record->SetBoolean(n, value.GetBool());
    case DBQ7_Byte: case DBQ7_Word: case DBQ7_Long: case DBQ7_Long8: case DBQ7_Real: case DBQ7_Float:
      return record->SetReal(n, value.GetNumber());
    case DBQ7_Time: {
      VTime time;
      if (!value.IsString() || !time.FromJSONString(value.GetString())) return record->SetNull(n);
      if (localDates) {
        // The local clock time is kept as the stored UTC time.
        sWORD y, mo, d, h, mi, s, ms;
        time.GetLocalTime(y, mo, d, h, mi, s, ms);
        time.FromUTCTime(y, mo, d, h, mi, s, ms);
      }
      return record->SetTime(n, time);
    }
    case DBQ7_Duration: return record->SetDuration(n, VDuration(sLONG8(value.GetNumber())));
    case DBQ7_String: case DBQ7_Text: {
      VString text;
      if (value.IsString()) text = value.GetString();
      else if (value.IsNumber()) text.FromReal(value.GetNumber());
      else if (value.IsBool()) text = VString(value.GetBool() ? "true" : "false");
      return record->SetString(n, text);
    }
    case DBQ7_Object: {
      // The field holds the JSON value itself.
      VString text;
      VJSONWriter writer;
      if (VError err = writer.StringifyValue(value, text)) return err;
      if (VError err = record->SetString(n, text)) return err;
      record->Touch(n);
      return VE_OK;
    }
    default: return VE_OK;  // pictures, BLOBs, UUIDs, subtables: not read from JSON
  }
}

// A copy of a template value in which pointers to fields become the values of those
// fields in the current records; everything else is copied by the language's cloner
// (which resolves pointers to variables).
VError CloneTemplate(VDBLanguageContext* language, VJSONClonerQ7& cloner, const VJSONValue& value, VJSONValue& out) {
  if (VJSONObject* object = value.GetObject()) {
    if (const VQ7Pointer* pointer = VQ7Pointer::CastJSONObject(object); pointer && !pointer->IsVariable()) {
      VDBQ7TableProxy* table = nullptr;
      sWORD field = 0;
      champvar cv;
      BuildEmptyCV(kCV_Undefined, 0, cv);
      const bool read = pointer->ResolveFieldPointer(&table, &field) && table &&
                        VDataInterpreterServices::Get()->ReadField(language, table->GetTableNo(), field, cv);
      const int converted = read ? CVToVJSONValue(cv, out, language && language->IsLocalDates()) : -1;
      effcv(cv);
      return converted == 0 ? VE_OK : ThrowError(VKIT_ERROR(100));
    }
    VRefPtr<VJSONObject> copy = AdoptRef(new VJSONObject());
    for (VIndex i = 0; i < object->GetPropertyCount(); ++i) {
      const VJSONObject::Property& p = object->GetPropertyAt(i);
      VJSONValue v;
      if (VError err = CloneTemplate(language, cloner, p.fValue, v)) return err;
      copy->SetProperty(p.fName, std::move(v));
    }
    out = VJSONValue(copy.Get());
    return VE_OK;
  }
  if (VJSONArray* array = value.GetArray()) {
    VRefPtr<VJSONArray> copy = AdoptRef(new VJSONArray());
    for (VIndex i = 0; i < array->GetCount(); ++i) {
      VJSONValue v;
      if (VError err = CloneTemplate(language, cloner, array->GetAt(i), v)) return err;
      copy->Push(std::move(v));
    }
    out = VJSONValue(copy.Get());
    return VE_OK;
  }
  return cloner.CloneValue(value, out);
}

}  // namespace

VString VDBTableContext_dbq7_Table::_ProgressTitle() const {
  VString name;
  GetName(GetTable(), name);
  return name;
}

bool VDBTableContext_dbq7_Table::SelectionToJSON(VDBLanguageContext* language, VJSONObject* templateObject,
                                                 VString& out) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  const uint32_t stamp = GetSelectionStamp();
  const sLONG count = CountSelectedRecords();
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionApplyFormula, true));
  if (progress) progress->BeginSession(count, _ProgressTitle(), true);
  VRefPtr<VJSONArray> array = AdoptRef(new VJSONArray());
  bool ok = true;
  for (sLONG i = 1; i <= count && ok; ++i) {
    ok = (!progress || progress->Progress(i)) && GotoSelectedRecord(i - 1, kLoadActivateManyToOne);
    VJSONValue copy;
    if (ok) {
      VJSONClonerQ7 cloner(language, true);
      ok = CloneTemplate(language, cloner, VJSONValue(templateObject), copy) == VE_OK && GetSelectionStamp() == stamp;
    }
    if (ok) array->Push(std::move(copy));
  }
  if (!ok) {
    array = AdoptRef(new VJSONArray());
    if (GetLastError() == VE_OK) ThrowError(VKIT_ERROR(100));
  }
  UnloadCurrentRecord(true);
  if (progress) progress->EndSession();
  VJSONWriterQ7 writer(language, 1);
  const bool written = writer.StringifyArray(array.Get(), out) == VE_OK;
  return ok && written;
}

VError VDBTableContext_dbq7_Table::JSONObjectToCurrentRecord(const VJSONObject* object, VDBLanguageContext* language) {
  CDBQ7Record* record = GetCurrentDBQ7Record();
  if (!object || !record || !fEngineTable) return VE_OK;
  const bool localDates = language && language->IsLocalDates();
  for (VIndex i = 0; i < object->GetPropertyCount(); ++i) {
    const VJSONObject::Property& p = object->GetPropertyAt(i);
    if (p.fValue.IsUndefined()) continue;
    CDBQ7Field* field = fEngineTable->FindField(p.fName);
    if (!field) continue;  // names of no field are ignored
    if (VError err = StoreJSONValue(record, field, p.fValue, localDates)) return err;
  }
  return VE_OK;
}

bool VDBTableContext_dbq7_Table::JSONToSelection(VDBLanguageContext* language, const VString& text) {
  if (!language && fBase) language = fBase->GetLanguageContext();
  VRefPtr<CDBQ7Set> locked = AdoptRef(fEngineTable ? fEngineTable->NewSet() : nullptr);
  VJSONValue parsed;
  if (VJSONImporter::ParseString(text, parsed, 3) != VE_OK) {
    _SetLockedSet(language, locked.Get());
    return false;
  }
  VJSONArray* elements = parsed.GetArray();
  if (!elements || elements->GetCount() == 0) return true;
  const sLONG count = CountSelectedRecords();
  const sLONG total = sLONG(elements->GetCount());
  VRefPtr<VProgressIndicator> progress = AdoptRef(CreateProgressIndicator(kActionApplyFormula, true));
  if (progress) progress->BeginSession(total, _ProgressTitle(), true);
  bool ok = true;
  for (sLONG i = 1; i <= total && ok; ++i) {
    ok = !progress || progress->Progress(i);
    if (!ok) break;
    if (i <= count) {
      ok = GotoSelectedRecord(i - 1, 0);
      if (ok && IsCurrentRecordReadOnly()) {
        locked->Set(GetCurrentLoadedRecordNumber());  // left unchanged
        continue;
      }
    } else {
      ok = CreateRecord(0);
    }
    if (ok) ok = JSONObjectToCurrentRecord(elements->GetAt(i - 1).GetObject(), language) == VE_OK;
    if (ok) ok = SaveCurrentRecord(0);
    if (ok && i > count) ok = AddRecordToSelection(GetCurrentLoadedRecordNumber());
  }
  UnloadCurrentRecord(true);
  if (progress) progress->EndSession();
  _SetLockedSet(language, locked.Get());
  return ok;
}

}  // namespace q7
