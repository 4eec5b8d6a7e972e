// The application object: the process with what an interactive program adds. It is the
// base of the program's own application class, which overrides the process operations
// (DoParseCommandLine, DoRun, DoQuit) and DoInit.
#pragma once

#include <atomic>

#include "platform/application/VProcess.h"

namespace vkit {

class VLocalizationManager;
class VPreferences;

class VApplication : public VProcess {
 public:
  VApplication();
  ~VApplication() override;

  // The application whose process object this is, or none.
  static VApplication* Get();

  // Asks the run to end: DoRun's loop reads IsQuitting.
  void QuitAsynchronously() { fQuitting = true; }
  bool IsQuitting() const { return fQuitting; }

  // The application's localization and preferences (retained by the application).
  VLocalizationManager* GetLocalizationManager() const { return fLocalizationManager; }
  void SetLocalizationManager(VLocalizationManager* manager);
  VPreferences* GetPreferences() const { return fPreferences; }
  void SetPreferences(VPreferences* preferences);

 private:
  std::atomic<bool> fQuitting{false};
  VLocalizationManager* fLocalizationManager = nullptr;
  VPreferences* fPreferences = nullptr;
};

}  // namespace vkit
