#include "data/process/DataServices.h"

#include <mutex>

#include "data/language/VDBBaseContext.h"
#include "data/language/VDBRecord.h"
#include "data/language/VNamedSelection.h"
#include "data/language/VNamedSet.h"
#include "data/process/FieldTransfers.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/engine/context/VServiceSlots.h"

namespace q7 {

bool VDataInterpreterServices::ReadField(VDBLanguageContext* context, sWORD table, sWORD field, champvar& out) {
  return movecrit(GetCritHandle(table), field, out, context, false) == kRecordOK;
}

int VDataInterpreterServices::WriteField(VDBLanguageContext* context, sWORD table, sWORD field, champvar& value) {
  return setcrit(GetCritHandle(table), field, value, context);
}

VDataInterpreterServices* VDataInterpreterServices::Get() {
  static VDataInterpreterServices sServices;
  return &sServices;
}

namespace {
VDBTableContext* FindTableContext(void* base, VDBQ7TableProxy* table) {
  return base ? static_cast<VDBBaseContext*>(base)->GetTableContext(table, true) : nullptr;
}
// Made on demand only for the interprocess lists of a database (process lists are made
// by GetProcessSetList): their sets take a lock.
vkit::VRefCountedObject* MakeSetList() { return new VNamedSetList(true); }
vkit::VRefCountedObject* MakeSelectionList() { return new VNamedSelectionList(); }
}  // namespace

void InstallDataServices() {
  static std::once_flag sOnce;
  std::call_once(sOnce, [] {
    SetInterpreterServices(VDataInterpreterServices::Get());
    SetTableContextFinder(&FindTableContext);
    SetSlotFactory(ESlot::NamedSets, &MakeSetList);
    SetSlotFactory(ESlot::NamedSelections, &MakeSelectionList);
  });
}

}  // namespace q7
