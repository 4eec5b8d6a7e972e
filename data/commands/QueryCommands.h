// The query commands: by lines (with "*" continuing a description over several calls), by
// attribute path, by formula, with an array, the single-record find and the formula
// applied to a selection. Each reports its success in OK.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

// Converts a query value to a field's value kind: the ordinary conversion, then a text
// read wholly as a number, a date, a Boolean or a time (a text that does not read so
// converts to nothing); texts stay texts for pictures. A null source gives a null cell.
// False when the output stays undefined.
bool copycv_adjustetype_forquery(const champvar& source, champvar& dest, uint8_t kind);

void do_Query(runtimeq7Link* link);
void do_QueryByAttribute(runtimeq7Link* link);
void do_QueryByFormula(runtimeq7Link* link);
void do_QueryByExample(runtimeq7Link* link);
void do_QueryWithArray(runtimeq7Link* link);
void do_FindKey(runtimeq7Link* link);
void do_apply(runtimeq7Link* link);
void do_joinsel(runtimeq7Link* link);
void do_groupselect(runtimeq7Link* link);

}  // namespace q7
