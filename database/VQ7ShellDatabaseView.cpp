#include "database/VQ7ShellDatabaseView.h"

#include <cstring>

#include "database/VQ7StructureDatabase.h"

namespace q7 {

using namespace vkit;

void VQ7ShellDatabaseView::GetName(VString& outName, bool withoutExtension) const {
  fDatabase->GetName(outName, withoutExtension);
}

bool VQ7ShellDatabaseView::GetStructureFilePath(VFilePath& outFile) const {
  outFile = fDatabase->GetStructureFile();
  return outFile.IsFile();
}

bool VQ7ShellDatabaseView::GetDataFilePath(VFilePath& outFile) const {
  outFile = fDatabase->GetDataFile();
  return outFile.IsFile();
}

bool VQ7ShellDatabaseView::IsRemote() const { return fDatabase->IsRemote(); }
bool VQ7ShellDatabaseView::IsComponent() const { return fDatabase->IsComponent(); }

IQ7ShellDatabase* VQ7ShellDatabaseView::GetHostDatabase() {
  VQ7StructureDatabase* host = fDatabase->GetHost();
  return host ? host->GetShellView() : this;
}

IQ7ShellDatabase* VQ7ShellDatabaseView::GetHostDatabase_application() {
  VQ7StructureDatabase* top = fDatabase;
  while (top->GetHost()) top = top->GetHost();
  return top->GetShellView();
}

bool VQ7ShellDatabaseView::IsDialQ7() const { return fDatabase->GetKind() == EDatabaseKind::Dialogs; }
bool VQ7ShellDatabaseView::WithUnicodeTokens() const { return fDatabase->WithUnicodeTokens(); }
bool VQ7ShellDatabaseView::HasParameters() const { return fDatabase->GetParam().IsSound(); }

sLONG VQ7ShellDatabaseView::GetStructureVersion() const {
  const std::vector<uint8_t>& bytes = fDatabase->GetParam().GetBytes();
  sLONG version = 0;
  if (bytes.size() >= 12) memcpy(&version, bytes.data() + 8, 4);
  return version;
}

VPreferences* VQ7ShellDatabaseView::GetSettings() const {
  return fDatabase->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::Database);
}
VPreferences* VQ7ShellDatabaseView::GetStructureSettings() const {
  return fDatabase->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::Structure);
}
VPreferences* VQ7ShellDatabaseView::GetUserSettings() const {
  return fDatabase->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::User);
}
VPreferences* VQ7ShellDatabaseView::GetUserSettingsOfDataFile() const {
  return fDatabase->GetSettingsLayer(VQ7StructureDatabase::ESettingsLayer::UserOfDataFile);
}

}  // namespace q7
