// What the data commands reach through a command call: the process's base context, the
// table context of a table of it, the running database and its engine base.
#pragma once

#include "data/TableProxies.h"
#include "data/language/VDBBaseContext.h"
#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"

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

// The engine base of the running database, or none.
inline vkit::CDBQ7Base* RunningEngineBase() {
  const VDBQ7TableProxyList* tables = GetApplicationTables();
  return tables ? tables->GetBase() : nullptr;
}

// The running database as the legacy runtime sees it, or none.
inline VQ7Database* CommandDatabase(const runtimeq7Link* link) {
  VDBLanguageContext* language = GetLinkContext(link);
  ILanguageDatabase* database = language && language->GetRoot() ? language->GetRoot()->GetLanguageDatabase() : nullptr;
  return database ? database->GetQ7Database() : nullptr;
}

}  // namespace q7
