// Field values between the current records of a process and the language: resolving a
// field through subtable levels (convcrit2), reading a field of the current record into a
// value cell (movecrit) and writing one back (setcrit). The interpreter reaches fields
// through these (VDataInterpreterServices).
#pragma once

#include "data/VDBQ7TableProxy.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

class VDBLanguageContext;
class VDBTableContext;

// The table of tableNumber (the default table for 0), then down path[0..length-1] through
// subtable fields; the final table and field in the outputs. Null (field 0) without table.
VDBQ7TableProxy* convcrit2(sWORD tableNumber, sWORD field, sLONG pathLength, const sWORD* path,
                           VDBQ7TableProxy** outTable, sWORD* outField, VDBQ7TableProxy* defaultTable);
// The field of the table's current record into cell. Without keepKind: numbers become
// reals, fixed strings texts, the cell undefined on a read error. With keepKind the value
// is converted to the cell's kind (an undefined cell takes the field's) and a read error
// leaves it unchanged. Returns the record's code (0 read).
sLONG movecrit(VDBQ7TableProxy* table, sWORD field, champvar& cell, VDBLanguageContext* language, bool keepKind);
// The cell into the field of the table's current record (the cell is taken): the record's
// code, 0 written.
sLONG setcrit(VDBQ7TableProxy* table, sWORD field, champvar& cell, VDBLanguageContext* language);

// Fills the fields of the context's current record whose relation fills them
// automatically, from the current records of the related tables (a field of the same kind).
void updatechamps(VDBTableContext* context);

}  // namespace q7
