#include "database/application/VPrimaryKeyValidator.h"

#include <chrono>
#include <thread>

#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "database/application/VQ7Database_application_impl.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/CDBQ7Table.h"

namespace q7 {

using namespace vkit;

namespace {
constexpr VError kNoDatabase = MAKE_VERROR(FourCC("vkit"), 1);
}  // namespace

VError VPrimaryKeyValidator::CheckValidity() {
  fResult.Clear();
  fFaulty.clear();
  fJournalBlocking = 0;
  CDBQ7Base* base = fDatabase ? fDatabase->GetBase() : nullptr;
  if (!base) return kNoDatabase;
  fResult = AdoptRef(new VJSONObject());
  while (base->AreIndexesBeingBuilt()) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  {
    StErrorContextInstaller silent(false, true);
    VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
    VRefPtr<CDBQ7Context> context = AdoptRef(engine->NewContext());
    VRefPtr<CDBQ7BaseContext> baseContext;
    if (context) baseContext = AdoptRef(context->RetainDataBaseContext(base));
    if (baseContext) base->CheckPrimaryKeys(baseContext.Get(), nullptr, fResult.Get());
  }
  const VJSONArray* tables = fResult->GetProperty(VString("tables")).GetArray();
  const VDBQ7TableProxyList* proxies = fDatabase->GetTables();
  for (VIndex i = 0; tables && proxies && i < tables->GetCount(); ++i) {
    const VJSONObject* entry = tables->GetAt(i).GetObject();
    const VJSONValue id = entry ? entry->GetProperty(VString("ID")) : VJSONValue();
    VUUIDBuffer uuid;
    if (!id.IsString() || !VUUID::ParseString(id.GetString(), uuid)) continue;
    VRefPtr<CDBQ7Table> table = AdoptRef(base->RetainTableByUUID(VUUID(uuid)));
    VDBQ7TableProxy* proxy = table ? proxies->GetCritHandle(sWORD(table->GetNum())) : nullptr;
    // A table trashed since the check is not counted.
    if (!proxy || proxy->IsTrashed()) continue;
    fFaulty.push_back({table->GetName(), sLONG(entry->GetProperty(VString("primaryKeyValidityState")).GetNumber())});
  }
  return VE_OK;
}

sLONG VPrimaryKeyValidator::ShowErrorDialog(VError& outError, uLONG) {
  outError = fDatabase && fDatabase->GetBase() && fResult ? VE_OK : kNoDatabase;
  return 1;
}

}  // namespace q7
