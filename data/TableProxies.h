// The table proxies of the running application database. The database registers its
// main tables when it opens and clears them when it closes; with no database
// application running every lookup answers none.
#pragma once

#include "data/VDBQ7TableProxy.h"

namespace q7 {

// The proxy of a main table, or none when no database runs or the number names no table.
VDBQ7TableProxy* GetCritHandle(vkit::sWORD tableNo);
// The proxy of the subtable reached through a subtable field; the table itself for field
// 0 or a table without such a field.
VDBQ7TableProxy* GetCritHandle(VDBQ7TableProxy* table, vkit::sWORD field);
// The highest table number, 0 when none runs.
vkit::sWORD GetLastTableNo();

// The running database's structure (one set, replaced as a whole; read from any thread).
void SetApplicationTables(const std::vector<vkit::VRefPtr<VDBQ7TableProxy>>& tables);
void ClearApplicationTables();

}  // namespace q7
