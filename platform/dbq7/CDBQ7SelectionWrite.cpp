// Writing the program's collections (language arrays) back into the records of a selection.
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Record.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/CDBQ7Table.h"
#include "platform/dbq7/DBQ7CollectionManager.h"
#include "platform/dbq7/DBQ7Errors.h"
#include "platform/system/VProgressIndicator.h"

namespace vkit {

VError CDBQ7Selection::WriteCollection(DBQ7CollectionManager* collection, CDBQ7BaseContext* context,
                                       CDBQ7Set* outNotWritten, bool addNewRecords, VProgressIndicator* progress) {
  if (!collection || !context) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  CDBQ7Table* table = context->GetBase()->GetTable(fTable);
  if (!table) return ThrowError(VE_DBQ7_WRONG_TABLE);
  if (outNotWritten && outNotWritten->GetTableNum() != fTable) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  sLONG columns = collection->GetNumberOfColumns(), rows = collection->GetCollectionSize();
  if (columns < 0 || rows < 0) return ThrowError(VE_DBQ7_INVALID_ARGUMENT);
  std::vector<std::pair<sLONG, sLONG>> written;   // (column, field)
  for (sLONG c = 1; c <= columns; ++c) {
    CDBQ7Field* f = collection->GetColumnRef(c);
    if (!f) continue;
    if (f->GetOwner() != table || table->GetNthField(f->GetNum()) != f)
      return ThrowError(VE_DBQ7_WRONG_FIELD, VString::FromLongValue(c));
    written.emplace_back(c, f->GetNum());
  }
  sLONG count = CountRecordsInSelection();
  if (!addNewRecords && rows > count) rows = count;
  if (written.empty() || rows == 0) return VE_OK;

  // One transaction (nested when one is open: a savepoint) so that a failure undoes every row.
  if (VError err = context->StartTransaction()) return err;
  std::vector<sLONG> locked, deleted, added;
  VError err = VE_OK;
  if (progress) progress->BeginSession(rows, VString("Writing records"), true);
  for (sLONG r = 1; r <= rows && !err; ++r) {
    if (progress && !progress->Increment()) { err = ThrowError(VE_DBQ7_ACTION_CANCELLED); break; }
    VRefPtr<CDBQ7Record> rec;
    if (r <= count) {
      sLONG id = GetRecordID(r);
      VError loadErr = VE_OK;
      bool readOnly = false;
      {
        StErrorContextInstaller quiet(false, true);
        rec = AdoptRef(table->LoadRecord(id, DBQ7_ReadWrite, context, &loadErr, &readOnly));
      }
      if (loadErr == VE_DBQ7_RECORD_NOT_FOUND) { deleted.push_back(id); continue; }
      if (loadErr) { err = ThrowError(loadErr); break; }
      if (readOnly) { locked.push_back(id); continue; }
    } else {
      rec = AdoptRef(table->NewRecord(context, &err));
      if (!rec) { if (!err) err = ThrowError(VE_DBQ7_CANNOT_SAVE_RECORD); break; }
    }
    for (auto [c, field] : written) {
      VValueSinglePtr v;
      if ((err = collection->GetNthElement(r, c, v))) { err = ThrowError(err); break; }
      if (!v) { err = ThrowError(VE_DBQ7_WRONG_VALUE_KIND, VString::FromLongValue(c)); break; }
      if ((err = rec->SetFieldValue(field, *v))) break;
    }
    if (!err) err = rec->Save();
    if (!err && r > count) added.push_back(rec->GetID());
  }
  if (progress) progress->EndSession();
  if (err) {
    StErrorContextInstaller quiet(false, true);
    context->RollBackTransaction();
    return err;
  }
  if ((err = context->CommitTransaction())) return err;
  for (sLONG id : added) fRecords.push_back(id);
  if (!added.empty()) ++fStamp;
  if (outNotWritten) {
    for (sLONG id : locked) outNotWritten->Set(id);
    for (sLONG id : deleted) outNotWritten->Set(id);
  }
  if (!deleted.empty()) return ThrowError(VE_DBQ7_RECORD_NOT_FOUND, VString::FromLongValue(deleted[0]));
  if (!locked.empty()) return ThrowError(VE_DBQ7_RECORD_LOCKED, VString::FromLongValue(locked[0]));
  return VE_OK;
}

}  // namespace vkit
