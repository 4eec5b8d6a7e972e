// The commands on a subtable's subselection (the sub-records of the master table's current
// record, through the subtable's context): count, end tests, moves, adding and deleting,
// formulas, sort, the record-entry window, and the key of a subtable field's value.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_nbrede(runtimeq7Link* link);
void do_findesous(runtimeq7Link* link);
void do_genesous(runtimeq7Link* link);
void do_FormulaOnSubRecords(runtimeq7Link* link);
void do_trisous(runtimeq7Link* link);
void do_addsub(runtimeq7Link* link);
void do_GetSubtableKey(runtimeq7Link* link);

}  // namespace q7
