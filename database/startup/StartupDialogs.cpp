#include "database/startup/StartupDialogs.h"

#include <cstdio>
#include <string>

#include "app/settings/Q7FileNames.h"
#include "platform/bedrock/files/VFile.h"

namespace q7 {

using namespace vkit;

void IQ7StartupDialogs::RunAltOpenDialog(const VFilePath&, AltOpenDialogResult& out) {
  out = AltOpenDialogResult();
  out.fChoice = kAltOpen_Quit;
  out.fQuiet = true;
}

VFilePath IQ7StartupDialogs::ShowMissingDataFile(const VFilePath&, bool& outCreated) {
  outCreated = false;
  return {};
}

bool IQ7StartupDialogs::Confirm(const VString& message) {
  std::fprintf(stderr, "q7: %s (answered no: nobody can be asked)\n", message.ToUTF8().c_str());
  return false;
}

void IQ7StartupDialogs::Alert(const VString& message) { std::fprintf(stderr, "q7: %s\n", message.ToUTF8().c_str()); }

bool IQ7StartupDialogs::SelectServer(VString&, VString&, bool& outClearCache) {
  outClearCache = false;
  return false;
}

namespace {
IQ7StartupDialogs sHeadless;
IQ7StartupDialogs* sDialogs = &sHeadless;
}  // namespace

IQ7StartupDialogs& GetStartupDialogs() { return *sDialogs; }
void SetStartupDialogs(IQ7StartupDialogs* dialogs) { sDialogs = dialogs ? dialogs : &sHeadless; }

VFilePath ProposeNewDataFilePath(const VFilePath& structure) {
  VString base;
  if (!structure.GetFileName(base, false)) return {};
  const VString ext = VString(".") + kQ7DataFileExtension;
  for (int n = 0; n < 100; ++n) {
    VFilePath candidate = structure;
    candidate.SetFileName(base + (n == 0 ? VString() : VString(std::to_string(n).c_str())) + ext, true);
    if (!VFile(candidate).Exists()) return candidate;
  }
  VFilePath fallback = structure;
  return fallback.SetFileName(base + ext, true);
}

VFilePath WithDataFileExtension(const VFilePath& chosen) {
  VFilePath path = chosen;
  VString ext;
  if (!path.GetExtension(ext) || !ext.EqualToString(kQ7DataFileExtension, false)) {
    VString name;
    path.GetFileName(name, true);
    if (path.GetExtension(ext) && !ext.IsEmpty()) path.SetExtension(kQ7DataFileExtension);
    else path.SetFileName(name + VString(".") + kQ7DataFileExtension, true);
  }
  return path;
}

}  // namespace q7
