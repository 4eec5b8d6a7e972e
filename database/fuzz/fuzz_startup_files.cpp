// Start-up files from the outside: the first byte chooses what the rest is read as
// (0 a database shortcut, 1 the data path mapping, 2 a built application's build settings),
// each read through the functions the program's start uses, from a file in a folder of its
// own (the credential store a shortcut's secret moves to included).
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "database/startup/BuiltApplication.h"
#include "database/startup/DataPathMapping.h"
#include "database/startup/ShortcutFiles.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

using namespace vkit;
using namespace q7;

namespace {

std::string Folder() {
  static const std::string folder = [] {
    char path[] = "/tmp/fuzz_startup_XXXXXX";
    std::string made = mkdtemp(path) ? path : "/tmp";
    setenv("XDG_DATA_HOME", made.c_str(), 1);
    setenv("XDG_CONFIG_HOME", made.c_str(), 1);
    return made;
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string base = Folder();
  StErrorContextInstaller quiet(false, true);
  const VFilePath package(VString((base + "/App/").c_str()));
  VQ7BuiltApplication app(VFilePath(package).ToSubFolder(VString("bin")).ToSubFile(VString("shop")));
  app.fUserProductFolder = VFilePath(VString((base + "/user/").c_str()));
  VFolder(package).CreateRecursive();
  VFolder(app.fUserProductFolder).CreateRecursive();
  VFilePath file;
  switch (data[0] % 3) {
    case 0: file = VFilePath(package).ToSubFile(VString("EnginedServer.Q7link")); break;
    case 1: file = VFilePath(app.fUserProductFolder).ToSubFile(VString("lastDataPath.xml")); break;
    default: file = app.GetSettingsFilePath(); break;
  }
  VFile(file).SetContent(data + 1, size - 1);
  switch (data[0] % 3) {
    case 0: {
      VRefPtr<VDatabaseStartupParameters> params = AdoptRef(ReadShortcutFile(file));
      if (params) {
        VValueBag bag;
        params->SaveToBag(bag);
        WriteShortcutBag(file, bag);
      }
      break;
    }
    case 1: {
      app.fDataFilePathLookupMode = kLookupByAppPath;
      VValueBag mapping;
      if (LoadDataPathMapping(app, mapping)) {
        LookUpDataPathMapping(mapping, kLookupByAppPath, app.GetExecutablePath());
        LookUpDataPathMapping(mapping, kLookupByAppName, app.GetExecutablePath());
      }
      SaveDataFilePathMapping(app, app.GetExecutablePath(), VFilePath(VString("/tmp/x.Q7D")));
      break;
    }
    default:
      app.ReadSettings();
      app.GetDataFileConversionMode();
      app.InitDatabaseOutsidePackage();
      break;
  }
  return 0;
}
