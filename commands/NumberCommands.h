// The number, date and time commands.
#pragma once

#include "language/engine/context/RuntimeLink.h"
#include "language/values/dates/Datum.h"

namespace q7 {

// The language's rounding of a value to places (-1: the value as it is).
Real RoundToPlaces(Real value, sLONG places);
// The date the given years, months and days later (see do_AddtoDate).
datum AddToDate(datum date, sLONG years, sLONG months, sLONG days);

void do_arrondi(runtimeq7Link* link);
void do_trigo(runtimeq7Link* link);
void do_SquareRoot(runtimeq7Link* link);
void do_jma(runtimeq7Link* link);
void do_Non(runtimeq7Link* link);
void do_datejour(runtimeq7Link* link);
void do_heure(runtimeq7Link* link);
void do_hasard(runtimeq7Link* link);
void do_evdate(runtimeq7Link* link);
void do_totime(runtimeq7Link* link);
void do2_timestring(runtimeq7Link* link);
void do_SetCentury(runtimeq7Link* link);
void do_AddtoDate(runtimeq7Link* link);
void do_SetEpsilon(runtimeq7Link* link);
void do_NewUUID(runtimeq7Link* link);
void do_timestamp(runtimeq7Link* link);

}  // namespace q7
