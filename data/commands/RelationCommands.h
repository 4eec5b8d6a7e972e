// The commands that follow relations from the current record (the related one record,
// loaded, saved or created; the related many records) and read or set whether relations
// load automatically, per relation and for the whole process.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

void do_charge(runtimeq7Link* link);
void do_stock(runtimeq7Link* link);
void do_cresur(runtimeq7Link* link);
void do_retour(runtimeq7Link* link);
void do_retour_old(runtimeq7Link* link);
void do_SetLinkAutoLoad(runtimeq7Link* link);
void do_GetAutomaticRelation(runtimeq7Link* link);
void do_SetFieldAutomaticRelation(runtimeq7Link* link);
void do_GetFieldAutomaticRelation(runtimeq7Link* link);

}  // namespace q7
