// The language of the application database: its root, the data state and language
// contexts of processes, and its triggers.
#include "app/settings/Q7SettingsKeys.h"
#include "data/TableProxies.h"
#include "data/VDBQ7TableProxy.h"
#include "data/language/VCodeStructure.h"
#include "data/process/DataServices.h"
#include "data/process/VBQ7TriggerManager.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "database/application/VQ7Database_application_impl.h"
#include "language/code/tokens/ICodeStructure.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7 {

using namespace vkit;

bool VQ7Database_application_impl::_Init_LanguageRuntime() {
  // Only the Unicode language runs.
  if (!fUnicodeMode) {
    VString name;
    GetName(name, false);
    VErrorBase* error = new VErrorBase(MakeErrorQ7(-10521));
    error->SetParameter(VString("database_name"), name);
    PushErrorAndRelease(error);
    return false;
  }
  if (!GetLanguageRoot()) return false;
  SetCodeStructure(VCodeStructure::Get());
  InstallDataServices();
  VBQ7TriggerManager::Install(fBase.Get(), fTables.get(), this);
  fLanguageStarted = true;
  return true;
}

void VQ7Database_application_impl::_Close_LanguageRuntime() {
  if (!fLanguageStarted) return;
  VBQ7TriggerManager::Uninstall(fBase.Get());
  if (GetCodeStructure() == VCodeStructure::Get()) SetCodeStructure(nullptr);
  fLanguageStarted = false;
}

VDBBaseContext_dbq7* VQ7Database_application_impl::CreateBaseContext(VRefPtr<CDBQ7Context>& outEngine) {
  if (!fBase || !fTables) return nullptr;
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  outEngine = AdoptRef(engine->NewContext());
  if (!outEngine) return nullptr;
  VRefPtr<CDBQ7BaseContext> base = AdoptRef(outEngine->RetainDataBaseContext(fBase.Get()));
  if (!base) return nullptr;
  return new VDBBaseContext_dbq7(fTables.get(), base.Get(), this);
}

VDBLanguageContext* VQ7Database_application_impl::CreateLanguageContext(VDBBaseContext_dbq7* baseContext,
                                                                       VDBLanguageContext* parent) {
  VDBLanguageRoot* root = GetLanguageRoot();
  VDBLanguageContext* language =
      root ? root->CreateContext(baseContext ? static_cast<VDBBaseContext*>(baseContext) : nullptr, parent) : nullptr;
  if (language && baseContext) baseContext->SetLanguageContext(language);
  return language;
}

bool VQ7Database_application_impl::IsTriggerDefined(VDBQ7TableProxy* table, sLONG event) {
  if (!table || GetTriggerMethodID(table->GetTableNo()) == 0) return false;
  switch (event) {
    case 1: return table->HasTriggerOnSavingNew();
    case 2: return table->HasTriggerOnSavingExisting();
    case 3: return table->HasTriggerOnDeleting();
    case 4: return table->HasTriggerOnLoading();
    default: return false;
  }
}

sLONG VQ7Database_application_impl::ExecuteTrigger(VDBLanguageContext* language, VDBQ7TableProxy* table, sLONG event,
                                                   champvar& result) {
  if (!language) return 0;
  language->SetError(0);
  if (!IsTriggerDefined(table, event)) return 0;
  champvar params[2];
  BuildEmptyCV(kCV_Undefined, 0, params[0]);
  BuildEmptyCV(kCV_Long, 0, params[1]);
  params[1].SetLong(event);
  const sWORD number = table->GetTableNo();
  language->PushSelfPointer();
  const sWORD error = language->Execute(table, nullptr, number, event, 1, params, GetTriggerMethodID(number));
  language->PopSelfPointer();
  copy2cv(params[0], result);
  effcv(params[1]);
  return error;
}

}  // namespace q7
