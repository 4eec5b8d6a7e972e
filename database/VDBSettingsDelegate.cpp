#include "database/VDBSettingsDelegate.h"

#include <cstring>

#include "app/settings/Q7DatabaseSettings.h"
#include "app/settings/Q7SettingsKeys.h"
#include "database/CPseudoResContainer.h"
#include "database/resources/ResourceResults.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"

namespace q7 {

using namespace vkit;

bool VDBSettingsDelegate::ReadPreferences(CPseudoResContainer* container, VValueBag& bag) {
  if (!container) return false;
  std::vector<uint8_t> data;
  if (!container->GetResData(kDatabaseSettingsResType, 0, data) || data.empty()) return true;
  VPtrStream stream(data.data(), data.size());
  if (stream.OpenReading() != VE_OK) return false;
  VError err = bag.ReadFromStream(&stream);
  stream.CloseReading();
  return err == VE_OK;
}

bool VDBSettingsDelegate::WritePreferences(CPseudoResContainer* container, const VValueBag& bag) {
  if (!container) return false;
  VPtrStream stream;
  stream.OpenWriting();
  VError err = bag.WriteToStream(&stream);
  stream.CloseWriting();
  if (err != VE_OK) return false;
  std::vector<uint8_t> data = stream.StealData();
  return container->AddResData(kDatabaseSettingsResType, 0, data.data(), data.size()) == kRes_OK;
}

bool VDBSettingsDelegate::DoWritePreferences(const VValueBag* bag) {
  return bag && WritePreferences(fContainer, *bag);
}

VValueBag* VDBSettingsDelegate::DoReadPreferences() {
  if (!fContainer) return nullptr;
  auto* bag = new VValueBag;
  if (!ReadPreferences(fContainer, *bag)) {
    bag->Release();
    return nullptr;
  }
  return bag;
}

void ConvertSchedulerValuesToV12(const CPseudoResContainer* container, VPreferences* settings) {
  if (!settings) return;
  const StBagKeyWithDefault<sLONG, VLong>* keys[] = {&SettingsCPU::for_mono, &SettingsCPU::for_server,
                                                     &SettingsCPU::for_remote};
  for (sWORD id = 1; id <= 3; ++id) {
    std::vector<uint8_t> data;
    sWORD stored[3];
    bool found = container && container->GetResData(kLegacySchedulerResType, id, data) && data.size() >= sizeof stored;
    if (found) std::memcpy(stored, data.data(), sizeof stored);
    settings->SetValue(*keys[id - 1], PackLegacySchedulerRecord(found ? stored : nullptr), true);
  }
}

}  // namespace q7
