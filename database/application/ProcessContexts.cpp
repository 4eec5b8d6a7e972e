// The data state and language contexts a process of the process layer gets over the
// application database.
#include "app/processes/VQ7TaskConcrete.h"
#include "data/process/VDBBaseContext_dbq7.h"
#include "database/application/VQ7Database_application_impl.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/CDBQ7Context.h"

namespace q7 {

using namespace vkit;

bool VQ7Database_application_impl::CreateBaseContext(VQ7TaskConcrete* process) {
  if (!process) return false;
  VRefPtr<CDBQ7Context> engine;
  VRefPtr<VDBBaseContext_dbq7> base = AdoptRef(CreateBaseContext(engine));
  if (!base) return false;
  // Who works through the context, shown to those who meet its locked records.
  VDBBaseContext_dbq7::UpdateDBQ7BaseContextExtraData(base->GetDBQ7BaseContext(), process, false);
  process->SetEngineContext(engine.Get());
  process->SetBaseContext(base.Get());
  return true;
}

bool VQ7Database_application_impl::Init_LanguageContexts(VQ7TaskConcrete* process) {
  if (!process) return false;
  if (!process->RetainBaseContext() && !CreateBaseContext(process)) return false;
  auto* base = static_cast<VDBBaseContext_dbq7*>(process->RetainBaseContext().Get());
  VRefPtr<VDBLanguageContext> language = AdoptRef(CreateLanguageContext(base, nullptr));
  if (!language) return false;
  process->SetLanguageContext(language.Get());
  // The components' contexts live in the process's context, beside it.
  return language->CreateComponentsLanguageContexts();
}

}  // namespace q7
