// What the data commands reach through a command call: the process's base context and
// the table context of a table of it.
#pragma once

#include "data/language/VDBBaseContext.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/context/VDBLanguageContext.h"

namespace q7 {

inline VDBBaseContext* CommandBaseContext(const runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  return language ? static_cast<VDBBaseContext*>(language->GetBaseContext()) : nullptr;
}

// The table context of table number `table` (none for 0 or without a base context).
inline VDBTableContext* CommandTableContext(const runtimeq7Link* link, sWORD table) {
  VDBBaseContext* base = CommandBaseContext(link);
  return base && table > 0 ? base->GetTableContext(table, true) : nullptr;
}

}  // namespace q7
