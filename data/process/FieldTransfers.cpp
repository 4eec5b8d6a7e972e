#include "data/process/FieldTransfers.h"

#include "data/TableFunctions.h"
#include "data/language/VDBBaseContext.h"
#include "data/language/VDBRecord.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

namespace {
// The read error the language reports as memory full.
constexpr sWORD kErrMemoryFull = -108;

VDBTableContext* TableContextOf(VDBQ7TableProxy* table, VDBLanguageContext* language) {
  if (!table || !language) return nullptr;
  auto* base = static_cast<VDBBaseContext*>(language->GetBaseContext());
  return base ? base->GetTableContext(table, true) : nullptr;
}
}  // namespace

VDBQ7TableProxy* convcrit2(sWORD tableNumber, sWORD field, sLONG pathLength, const sWORD* path,
                           VDBQ7TableProxy** outTable, sWORD* outField, VDBQ7TableProxy* defaultTable) {
  VDBQ7TableProxy* table = tableNumber == 0 ? defaultTable : GetCritHandle(tableNumber);
  if (!table) {
    if (outTable) *outTable = nullptr;
    if (outField) *outField = 0;
    return nullptr;
  }
  for (sLONG i = 0; i < std::min<sLONG>(pathLength, 5) && table; ++i) {
    table = GetCritHandle(table, field);
    field = path[i];
  }
  if (outTable) *outTable = table;
  if (outField) *outField = table ? field : 0;
  return table;
}

sLONG movecrit(VDBQ7TableProxy* table, sWORD field, champvar& cell, VDBLanguageContext* language, bool keepKind) {
  VDBTableContext* context = TableContextOf(table, language);
  if (!context) {
    if (!keepKind) BuildEmptyCV(kCV_Undefined, 0, cell);
    return kRecordNullRecord;
  }
  champvar value;
  const sLONG rc = context->GetCurrentRecord()->GetFieldValue(field, false, value);
  if (rc == kErrMemoryFull || rc == kRecordBlobRefused) language->SetError(kErrMemoryFull);
  if (rc != kRecordOK) {
    if (!keepKind) BuildEmptyCV(kCV_Undefined, 0, cell);
    return rc;
  }
  if (!keepKind) {
    if (value.fKind != kCV_Real && IsNumericalKind(value.fKind)) {
      if (!copycv_adjustetype_uninitialized(value, cell, kCV_Real, 0, 0)) BuildEmptyCV(kCV_Undefined, 0, cell);
      DisposeCV(value);
    } else if (value.fKind == kCV_String || value.fKind == kCV_StrFix) {
      if (!copycv_adjustetype_uninitialized(value, cell, kCV_Text, 0, 0)) BuildEmptyCV(kCV_Undefined, 0, cell);
      DisposeCV(value);
    } else {
      copy2cv(value, cell);
    }
    return kRecordOK;
  }
  if (cell.fKind == kCV_Undefined || cell.fKind == kCV_Untyped || cell.fKind == value.fKind) {
    DisposeCV(cell);
    copy2cv(value, cell);
  } else if (!copycv_adjustetype(value, cell, true, true)) {
    DisposeCV(cell);
    copy2cv(value, cell);
  } else {
    DisposeCV(value);
  }
  return kRecordOK;
}

sLONG setcrit(VDBQ7TableProxy* table, sWORD field, champvar& cell, VDBLanguageContext* language) {
  VDBTableContext* context = field == 0 ? nullptr : TableContextOf(table, language);
  if (!context) {
    DisposeCV(cell);
    return field == 0 ? kRecordOK : kRecordNullRecord;
  }
  return context->GetCurrentRecord()->SetFieldValue(field, cell, 4 | kRecordTakesValue);
}

void updatechamps(VDBTableContext* context) {
  VDBQ7TableProxy* table = context ? context->GetTable() : nullptr;
  VDBBaseContext* base = context ? context->GetBaseContext() : nullptr;
  if (!table || !base) return;
  for (sWORD field = 1; field <= table->GetFieldCount(); ++field) {
    VDBQ7TableProxy* related = nullptr;
    sWORD relatedField = 0;
    if (!GetFieldLinkDestination(table, field, &related, &relatedField) || !IsFieldLinkAutoFill(table, field)) continue;
    if ((GetFieldKind(table, field) & 0xFF) != (GetFieldKind(related, relatedField) & 0xFF)) continue;
    VDBTableContext* one = base->GetTableContext(related, true);
    if (!one) continue;
    vkit::VValueSingle* value = nullptr;
    bool owned = false;
    if (one->GetCurrentRecord()->GetFieldVValue(relatedField, false, &value, &owned) != kRecordOK || !value) continue;
    context->GetCurrentRecord()->SetFieldVValue(field, value, owned ? kRecordTakesValue : 0);
  }
}

}  // namespace q7
