#include "platform/application/VApplication.h"

#include "platform/application/VLocalizationManager.h"
#include "platform/application/VPreferences.h"

namespace vkit {

VApplication::VApplication() = default;

VApplication::~VApplication() {
  ReleaseRefCountable(&fLocalizationManager);
  ReleaseRefCountable(&fPreferences);
}

VApplication* VApplication::Get() { return dynamic_cast<VApplication*>(VProcess::Get()); }

void VApplication::SetLocalizationManager(VLocalizationManager* manager) {
  RetainRefCountable(manager);
  ReleaseRefCountable(&fLocalizationManager);
  fLocalizationManager = manager;
}

void VApplication::SetPreferences(VPreferences* preferences) {
  RetainRefCountable(preferences);
  ReleaseRefCountable(&fPreferences);
  fPreferences = preferences;
}

}  // namespace vkit
