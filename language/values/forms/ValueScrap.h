// Copying a value (or one element) to the pasteboard: texts as text, pictures as
// pictures, BLOBs as a hexadecimal dump.
#pragma once

#include "app/processes/IQ7Pasteboard.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

// flags: the presentation flags of wChampVarToString.
void CopyChampVarToScrap(const champvar& cv, sLONG index, unsigned flags, IQ7Pasteboard& scrap);

}  // namespace q7
