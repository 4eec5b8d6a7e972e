#include "app/settings/VDBRemoteSettingsDelegate.h"

#include "app/settings/Q7Folders.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

VDBRemoteSettingsDelegate::VDBRemoteSettingsDelegate(IQ7ShellDatabase* database, const VString& fileName,
                                                     bool structureSide)
    : fDatabase(database),
      fFileName(fileName),
      fFolderKind(structureSide ? kQ7Folder_DatabasePreferences : kQ7Folder_DataFilePreferences) {}

bool VDBRemoteSettingsDelegate::DoWritePreferences(const VValueBag* bag) {
  if (!bag || !fDatabase) return false;
  StErrorContextInstaller discarded(false, true);
  VString xml;
  if (WriteBagToXML(*bag, VString("preferences"), xml, false) != VE_OK) return false;
  std::string utf8 = xml.ToUTF8();
  return fDatabase->WriteFileOnServer(fFolderKind, fFileName, std::vector<uBYTE>(utf8.begin(), utf8.end())) == VE_OK;
}

VValueBag* VDBRemoteSettingsDelegate::DoReadPreferences() {
  if (!fDatabase) return nullptr;
  StErrorContextInstaller discarded(false, true);
  std::vector<uBYTE> data;
  if (fDatabase->ReadFileOnServer(fFolderKind, fFileName, data) != VE_OK || data.empty()) return nullptr;
  auto* bag = new VValueBag;
  std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  if (LoadBagFromXML(text, VString("preferences"), *bag, XML_TrimText) != VE_OK) {
    bag->Release();
    return nullptr;
  }
  return bag;
}

}  // namespace q7
