#include "database/application/NewStructure.h"

#include <cstring>

#include "app/settings/Q7SettingsKeys.h"
#include "database/CPseudoResContainer.h"
#include "database/VDBSettingsDelegate.h"
#include "database/application/VQ7Database_application_impl.h"
#include "database/catalogues/VMethodList.h"
#include "database/params/VQ7ParamRecord.h"
#include "database/security/VSecurityManager.h"

namespace q7 {

using namespace vkit;

bool WriteNewStructureResources(CPseudoResContainer* container) {
  VQ7ParamRecord record = VQ7ParamRecord::MakeEmpty();
  record.SetVersion(kCurrentStructureVersion);
  if (!WritePRQ7(container, record)) return false;
  const std::vector<uint8_t> methods = VMethodList::CreateNewMethodListResource();
  if (container->AddResData(VMethodList::kType, 0, methods.data(), VSize(methods.size())) != 0) return false;
  VValueBagPtr settings = AdoptRef(new VValueBag());
  WriteQ7SettingsDefaults(*settings);
  if (!VDBSettingsDelegate::WritePreferences(container, *settings)) return false;
  VRefPtr<VSecurityManager> security = AdoptRef(new VSecurityManager(container));
  return security->InitAsDefaults() && security->Validate();
}

bool AllowsReadOnlyStructure(const VValueBag& settings) {
  return SettingsDevelopper::allow_read_only_structure.GetUsingPath(&settings);
}

void SetParamTableCount(VQ7ParamRecord& record, sWORD count) {
  std::vector<uint8_t>& bytes = record.GetBytes();
  if (bytes.size() >= 4) memcpy(bytes.data() + 2, &count, 2);
}

}  // namespace q7
