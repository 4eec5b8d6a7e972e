// The named sets and named selections of a process (kept in its language context's slots),
// made on first need.
#pragma once

#include "data/language/VNamedSelection.h"
#include "data/language/VNamedSet.h"

namespace q7 {

class VDBLanguageContext;

VNamedSetList* GetProcessSetList(VDBLanguageContext* language, bool create);
VNamedSelectionList* GetProcessSelectionList(VDBLanguageContext* language, bool create);

}  // namespace q7
