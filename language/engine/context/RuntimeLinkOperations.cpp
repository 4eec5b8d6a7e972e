// The read-only operations of the command call record: the process and database the
// call runs for, as the calling frame gives them.
#include <atomic>

#include "data/TableProxies.h"
#include "database/VQ7Database.h"
#include "language/engine/arguments/CallDatabase.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

namespace {
// Installed once by the database layer, read by every process.
std::atomic<TableContextFinder> gTableContextFinder{nullptr};
}  // namespace

void SetTableContextFinder(TableContextFinder finder) { gTableContextFinder.store(finder, std::memory_order_release); }

VDBLanguageContext* runtimeq7Link::GetLanguageContext() const {
  if (fFrame && fFrame->fContext) return fFrame->fContext;
  return fContext;
}

VDBTableContext* runtimeq7Link::GetTableContext(VDBQ7TableProxy* table) const {
  VDBLanguageContext* context = GetLanguageContext();
  void* base = context ? context->GetBaseContext() : nullptr;
  TableContextFinder finder = gTableContextFinder.load(std::memory_order_acquire);
  return base && table && finder ? finder(base, table) : nullptr;
}

VDBTableContext* runtimeq7Link::GetTableContext(sWORD tableNumber) const {
  return GetTableContext(GetCritHandle(tableNumber));
}

VQ7Database* runtimeq7Link::GetDatabase() const { return GetContextQ7Database(GetLanguageContext()); }

VQ7Database* runtimeq7Link::GetHostDatabase() const {
  VQ7Database* database = GetDatabase();
  return database ? database->GetHostDatabase() : nullptr;
}

bool runtimeq7Link::IsHostDatabaseRemote() const {
  VDBLanguageContext* context = GetLanguageContext();
  return context && context->IsHostDatabaseRemote();
}

bool runtimeq7Link::HostDatabaseClientNeedsByteSwap() const {
  VQ7Database* host = GetHostDatabase();
  VQ7Database* application = host ? host->GetHostDatabase_application() : nullptr;
  return application && application->ClientNeedsByteSwap();
}

vkit::VRefCountedObject* runtimeq7Link::GetTreeCommands() const {
  VDBLanguageContext* context = GetLanguageContext();
  return context ? context->GetRoot()->GetTreeCommands() : nullptr;
}

bool runtimeq7Link::IsDialQ7() const {
  VQ7Database* host = GetHostDatabase();
  return host && host == GetDialogsDatabase();
}

}  // namespace q7
