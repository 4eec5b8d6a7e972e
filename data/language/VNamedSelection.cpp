#include "data/language/VNamedSelection.h"

#include "data/VDBQ7TableProxy.h"
#include "data/language/RecordNumbers.h"
#include "data/language/VDBBaseContext.h"
#include "platform/dbq7/CDBQ7ColumnFormula.h"
#include "platform/dbq7/CDBQ7Selection.h"
#include "platform/dbq7/CDBQ7Set.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

std::atomic<uint32_t> VNamedSelection::sSequence{0};

VNamedSelection::VNamedSelection(sWORD table, const VString& name, CDBQ7Selection* selection, sLONG currentPosition,
                                 bool useOnce)
    : fTable(GetCritHandle(table)), fName(name), fSelection(selection), fCurrentPosition(currentPosition),
      fStamp((sSequence.fetch_add(1) + 1) << 16), fUseOnce(useOnce) {}

VNamedSelection::~VNamedSelection() = default;

VNamedSelection* VNamedSelection::Create(sWORD table, const VString& name, CDBQ7Selection* selection,
                                         sLONG currentPosition, bool useOnce) {
  return selection ? new VNamedSelection(table, name, selection, currentPosition, useOnce) : nullptr;
}

sLONG VNamedSelection::Count() const {
  std::lock_guard lock(fLock);
  return fSelection->CountRecordsInSelection();
}

sLONG VNamedSelection::GetRecordNumber(sLONG position, VDBBaseContext* base) const {
  std::lock_guard lock(fLock);
  if (position < 0 || !base || !fSelection || position >= fSelection->CountRecordsInSelection()) return -1;
  return RecordIDToRecordNumber(fSelection->GetRecordID(position + 1));
}

CDBQ7Selection* VNamedSelection::ForgetDBQ7Selection() {
  std::lock_guard lock(fLock);
  VRefPtr<CDBQ7Table> table = fTable ? AdoptRef(fTable->RetainDBQ7Table()) : VRefPtr<CDBQ7Table>();
  VRefPtr<CDBQ7Selection> fresh = table ? AdoptRef(table->NewSelection(4)) : VRefPtr<CDBQ7Selection>();
  if (!fresh) return nullptr;
  CDBQ7Selection* old = fSelection.Get();
  old->Retain();
  fSelection = fresh;
  fStamp.fetch_add(1, std::memory_order_relaxed);
  return old;
}

CDBQ7Selection* VNamedSelection::CloneDBQ7Selection(VError* outErr) const {
  std::lock_guard lock(fLock);
  CDBQ7Selection* copy = fSelection->Clone();
  if (outErr) *outErr = copy ? VE_OK : VE_MEMORY_FULL;
  return copy;
}

CDBQ7Set* VNamedSelection::GenerateSetFromRecordID(VDBBaseContext*, sLONG first, sLONG last, VError* outErr) const {
  std::lock_guard lock(fLock);
  CDBQ7Set* set = new CDBQ7Set(fSelection->GetTableNum());
  const sLONG count = fSelection->CountRecordsInSelection();
  for (sLONG p = std::max<sLONG>(first, 0); p <= std::min(last, count - 1); ++p) set->Set(fSelection->GetRecordID(p + 1));
  if (outErr) *outErr = VE_OK;
  return set;
}

CDBQ7Set* VNamedSelection::ConvertToSet(VError* outErr) const {
  std::lock_guard lock(fLock);
  CDBQ7Set* set = fSelection->ToSet();
  if (outErr) *outErr = set ? VE_OK : VE_MEMORY_FULL;
  return set;
}

VError VNamedSelection::FillArray(VDBBaseContext*, std::vector<sLONG>& out) const {
  std::lock_guard lock(fLock);
  out.assign(fSelection->GetRecords().begin(), fSelection->GetRecords().end());
  return VE_OK;
}

VError VNamedSelection::ExecuteFormula(VDBBaseContext* base, CDBQ7ColumnFormula* formula,
                                      VProgressIndicator* progress) const {
  if (!base || !formula) return VKIT_ERROR(3);
  std::lock_guard lock(fLock);
  return formula->Compute(fSelection.Get(), base->GetDBQ7BaseContext(), progress);
}

// --- lists -------------------------------------------------------------------------------

VRefPtr<VNamedSelection> VNamedSelectionList::GetNamedSelection(const VString& name) const {
  std::lock_guard lock(fLock);
  auto it = fSelections.find(name);
  return it == fSelections.end() ? VRefPtr<VNamedSelection>() : it->second;
}

void VNamedSelectionList::SetNamedSelection(VNamedSelection* selection) {
  if (!selection) return;
  std::lock_guard lock(fLock);
  VRefPtr<VNamedSelection>& slot = fSelections[selection->GetName()];
  if (slot.Get() == selection) return;
  slot = VRefPtr<VNamedSelection>(selection);
  ++fCounter;
}

bool VNamedSelectionList::DeleteNamedSelection(const VString& name) {
  std::lock_guard lock(fLock);
  if (fSelections.erase(name) == 0) return false;
  ++fCounter;
  return true;
}

void VNamedSelectionList::GetNames(std::vector<VString>& out) const {
  std::lock_guard lock(fLock);
  for (const auto& [name, selection] : fSelections) out.push_back(name);
}

}  // namespace q7
