#include "data/language/VDBTableContext.h"

#include "data/language/VSortLines.h"

#include "data/language/VDBRecord.h"
#include "data/language/VNamedSet.h"
#include "language/values/arrays/Arrays.h"

namespace q7 {

using namespace vkit;

VDBTableContext::VDBTableContext(VDBQ7TableProxy* table) : fTable(table) {
  if (!table) return;
  fTableNumber = table->GetTableNo();
  if (table->IsSubTableProxy()) {
    VDBQ7TableProxy* root = table;
    while (root->GetMaster()) root = root->GetMaster();
    fTableNumber = root->GetTableNo();
  } else {
    fUserSet = VUserSet::Create(fTableNumber);
  }
}

VDBTableContext::~VDBTableContext() {
  ReleaseDependencies();
  if (fNullRecord) fNullRecord->Release();
}

VDBRecord* VDBTableContext::GetDefaultNullRecord() {
  if (!fNullRecord) fNullRecord = new VDBRecord_null(this);
  return fNullRecord;
}

VDBRecord* VDBTableContext::RetainDefaultNullRecord() {
  VDBRecord* r = GetDefaultNullRecord();
  r->Retain();
  return r;
}

void VDBTableContext::SetCurrentRecord(VDBRecord* record) {
  if (record == fNullRecord) record = nullptr;
  if (record) record->Retain();
  if (fCurrent) fCurrent->Release();
  fCurrent = record;
}

bool VDBTableContext::IsCurrentRecordNew() const { return fCurrent && fCurrent->IsNewRecord(); }
bool VDBTableContext::IsCurrentRecordLoaded() const { return fCurrent && fCurrent->GetRecordNumber() != -1; }

sLONG VDBTableContext::GetCurrentLoadedRecordNumber() const { return fCurrent ? fCurrent->GetRecordNumber() : -1; }

VUserSet* VDBTableContext::GetUserSet(bool create) {
  if (!fUserSet && create && fTable && !fTable->IsSubTableProxy()) fUserSet = VUserSet::Create(fTableNumber);
  return fUserSet;
}

bool VDBTableContext::ReserveCurrentRecordNumber() { return fCurrent && fCurrent->ReserveRecordNumber(); }

void VDBTableContext::ReleaseDependencies() {
  SetCurrentRecord(nullptr);
  if (fUserSet) fUserSet->Release();
  fUserSet = nullptr;
  fQueryLines.Kill();
}

// --- navigation --------------------------------------------------------------------------

bool VDBTableContext::NextRecord(uint32_t mode) {
  const sLONG p = GetCurrentSelectedRecordNumber(), n = CountSelectedRecords();
  if (p + 1 < n) return GotoSelectedRecord(p + 1, mode);
  if (p + 1 == n) return NextRecordAfterEndSelection();
  return p == n ? true : UnloadCurrentRecord(false);
}

bool VDBTableContext::PreviousRecord(uint32_t mode) {
  const sLONG p = GetCurrentSelectedRecordNumber();
  return p >= 1 ? GotoSelectedRecord(p - 1, mode) : UnloadCurrentRecord(false);
}

bool VDBTableContext::FirstRecord(uint32_t mode) {
  return CountSelectedRecords() < 1 ? UnloadCurrentRecord(false) : GotoSelectedRecord(0, mode);
}

bool VDBTableContext::LastRecord(uint32_t mode) {
  const sLONG n = CountSelectedRecords();
  return n >= 1 ? GotoSelectedRecord(n - 1, mode) : UnloadCurrentRecord(false);
}

bool VDBTableContext::CanNextRecord() const { return GetCurrentSelectedRecordNumber() + 1 < CountSelectedRecords(); }
bool VDBTableContext::CanPreviousRecord() const { return GetCurrentSelectedRecordNumber() > 0; }

bool VDBTableContext::EndSelection() const {
  const sLONG n = CountSelectedRecords();
  return GetCurrentSelectedRecordNumber() >= n || n == 0;
}

bool VDBTableContext::BeforeSelection() const {
  return GetCurrentSelectedRecordNumber() == -1 || CountSelectedRecords() == 0;
}

bool VDBTableContext::DeleteCurrentRecord(uint32_t mode) {
  const sLONG loaded = GetCurrentLoadedRecordNumber();
  const sLONG p = GetCurrentSelectedRecordNumber();
  if (loaded == -1) return p == -1 ? true : DeleteSelectedRecord(p, mode);
  if (GetRecordNumber(p) == loaded) {
    const bool done = DeleteSelectedRecord(p, mode);
    UnloadCurrentRecord(mode == kDeleteKeepsSelection);
    return done;
  }
  const bool done = DeleteRecord(loaded);
  UnloadCurrentRecord(false);
  if (mode == kDeleteEmptiesSelection && done) ReduceCurrentSelection(0);
  return done;
}

bool VDBTableContext::ComputeStatisticsOnSelection(sWORD field, EStatisticalFunction function, CDBQ7Selection*,
                                                   champvar& result, const VString*) {
  if (function == kStatCount) {
    result.fKind = kCV_Long;
    result.SetLong(0);
    return true;
  }
  switch (GetFieldKind(fTable, field)) {
    case 1: case 8: case 9: case 25: case 35:  // numbers
      if (function >= kStatSum && function <= kStatSumSquares) {
        result.fKind = kCV_Real;
        result.SetReal(0.0);
      }
      return true;
    case 11:  // time
      result.fKind = kCV_Time;
      result.SetLong(0);
      return true;
    default:
      result.fKind = kCV_Undefined;
      return false;
  }
}

bool VDBTableContext::SelectionToArrays(std::vector<FieldAndSourceArray>& arrays, sLONG, sLONG) {
  for (FieldAndSourceArray& a : arrays)
    if (a.fArray) ResizeArrayCV(*a.fArray, a.fArray->fKind, 0, 0, true);
  return true;
}

void VDBTableContext::Reinit() {
  PopAllRecords();
  SetCurrentRecord(nullptr);
  ReduceCurrentSelection(0);
  if (fUserSet) fUserSet->Release();
  fUserSet = nullptr;
  fQueryLines.Kill();
}

// --- the null context --------------------------------------------------------------------

bool VDBTableContext_void::IsSubTable() const { return GetTable() && GetTable()->IsSubTableProxy(); }

bool VDBTableContext_void::ComputeStatisticsOnSelection(sWORD, EStatisticalFunction, CDBQ7Selection*, champvar& result,
                                                        const VString*) {
  result.fKind = kCV_Undefined;
  return false;
}

VSortLines& VDBTableContext::GetSortLines() {
  if (!fSortLines) fSortLines = std::make_unique<VSortLines>();
  return *fSortLines;
}

}  // namespace q7
