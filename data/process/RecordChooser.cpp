#include "data/process/RecordChooser.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<RecordChooser> gChooser{nullptr};
}

void SetRecordChooser(RecordChooser chooser) { gChooser.store(chooser); }

sLONG ChooseRecordInSelection(vkit::CDBQ7Selection* selection, VDBQ7TableProxy* table, sWORD shownField,
                              sWORD besideField, void* form) {
  RecordChooser chooser = gChooser.load();
  return chooser ? chooser(selection, table, shownField, besideField, form) : 0;
}

}  // namespace q7
