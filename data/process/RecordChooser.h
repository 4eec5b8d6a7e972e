// Choosing one record among several of a selection, for the field a value was entered in
// (the record chooser dialog). Until the dialog is installed every choice is cancelled.
#pragma once

#include "data/VDBQ7TableProxy.h"

namespace vkit {
class CDBQ7Selection;
}

namespace q7 {

// The 1-based position chosen in the selection, 0 when cancelled. shownField: the field
// listed; besideField: the field shown beside it (0: none); form: the form context over
// which the dialog opens (may be null).
using RecordChooser = sLONG (*)(vkit::CDBQ7Selection* selection, VDBQ7TableProxy* table, sWORD shownField,
                                sWORD besideField, void* form);
void SetRecordChooser(RecordChooser chooser);  // null: every choice is cancelled
sLONG ChooseRecordInSelection(vkit::CDBQ7Selection* selection, VDBQ7TableProxy* table, sWORD shownField,
                              sWORD besideField, void* form);

}  // namespace q7
