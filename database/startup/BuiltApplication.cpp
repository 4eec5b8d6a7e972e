#include "database/startup/BuiltApplication.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "database/startup/ShortcutFiles.h"
#include "database/startup/StructurePaths.h"
#include "platform/application/VProcessFolders.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace BuildSettingsKeys {
const char* const kFileName = "BuildSettings.xml";
const char* const kRoot = "build_settings";
const char* const BuildHardLink = "BuildHardLink";
const char* const ReadOnlyApp = Q7_DOMAIN_PREFIX ".BuildApp.ReadOnlyApp";
const char* const LastDataPathLookup = Q7_DOMAIN_PREFIX ".BuildApp.LastDataPathLookup";
const char* const ServerSelectionAllowed = Q7_DOMAIN_PREFIX ".BuildApp.ServerSelectionAllowed";
const char* const BuildName = "BuildName";
const char* const PublishName = "PublishName";
const char* const BuildRangeVersMin = "BuildRangeVersMin";
const char* const BuildRangeVersMax = "BuildRangeVersMax";
const char* const BuildCurrentVers = "BuildCurrentVers";
const char* const NoQueryForUpgrade = "NoQueryForUpgrade";
const char* const DataFileConversionMode = "DataFileConversionMode";
const char* const DatabaseOutsidePackage = "DatabaseOutsidePackage";
const char* const BundleName = "CFBundleName";
const char* const BundleShortVersion = "CFBundleShortVersionString";
}  // namespace BuildSettingsKeys

namespace K = BuildSettingsKeys;

namespace {

bool Text(const VValueBag& bag, const char* key, VString& out) { return bag.GetString(VString(key), out); }

bool Bool(const VValueBag& bag, const char* key) {
  VString text;
  return Text(bag, key, text) && (text.EqualToString(VString("true"), false) || text == VString("1"));
}

void Long(const VValueBag& bag, const char* key, sLONG& io) {
  VString text;
  if (Text(bag, key, text)) io = text.GetLong();
}

VFilePath FolderOf(VFolder* folder) {
  VRefPtr<VFolder> held = AdoptRef(folder);
  return held ? held->GetPath() : VFilePath();
}

bool FolderExists(const VFilePath& path) { return path.IsFolder() && VFolder(path).Exists(); }

// The files directly inside a folder, in name order.
std::vector<VFilePath> FilesIn(const VFilePath& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder.GetNativeUTF8(), ec))
    if (e.is_regular_file(ec)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  std::vector<VFilePath> files;
  for (const std::string& n : names) files.emplace_back(folder, VString(std::string_view(n)), FPS_POSIX);
  return files;
}

}  // namespace

VQ7BuiltApplication& VQ7BuiltApplication::Get() {
  static VQ7BuiltApplication sApplication(
      VFilePath(VProcessFolders::GetForCurrentProcess().GetExecutablePath(), FPS_POSIX));
  return sApplication;
}

VQ7BuiltApplication::VQ7BuiltApplication(const VFilePath& executable) : fExecutable(executable) {
  VFilePath folder;
  if (executable.GetParent(folder)) folder.GetParent(fPackage);
}

VFilePath VQ7BuiltApplication::GetSettingsFilePath() const {
  if (!fPackage.IsFolder()) return {};
  return VFilePath(fPackage).ToSubFile(VString(K::kFileName));
}

VFilePath VQ7BuiltApplication::GetMergedStructurePath() const {
  VString name;
  if (!fPackage.IsFolder() || !fExecutable.GetFileName(name, true)) return {};
  return VFilePath(fPackage).ToSubFolder(VString("Database")).ToSubFile(name + VString(".") +
                                                                          kQ7CompiledStructureFileExtension);
}

bool VQ7BuiltApplication::LoadSettings(VValueBag& outBag) const {
  const VFilePath path = GetSettingsFilePath();
  if (!path.IsFile() || !VFile(path).Exists()) return false;
  StErrorContextInstaller silent(false, true);
  return LoadBagFromXML(VFile(path), VString(K::kRoot), outBag) == VE_OK;
}

bool VQ7BuiltApplication::ReadSettings() {
  VValueBag bag;
  if (!LoadSettings(bag)) return true;
  bool ok = true;
  if (Text(bag, K::BuildHardLink, fBuildHardLink)) fIsEnginedClient = true;
  fReadOnlyApp = Bool(bag, K::ReadOnlyApp);
  if (fIsEnginedClient) {
    fDataFilePathLookupMode = kLookupInDbStruct;
  } else {
    VString mode;
    const bool present = Text(bag, K::LastDataPathLookup, mode);
    sLONG chosen = -1;
    if (!present) chosen = fReadOnlyApp ? kLookupByAppName : kLookupInDbStruct;
    else if (mode.EqualToString(VString("ByAppName"), false)) chosen = kLookupByAppName;
    else if (mode.EqualToString(VString("ByAppPath"), false)) chosen = kLookupByAppPath;
    else if (mode.EqualToString(VString("InDbStruct"), false) && !fReadOnlyApp) chosen = kLookupInDbStruct;
    if (chosen < 0) {
      VErrorBase* error = new VErrorBase(VE_INVALID_DATAFILE_LOOKUP_MODE);
      error->SetParameter(VString("message"), VString("Invalid datafile path storage/lookup mode"));
      PushErrorAndRelease(error);
      ok = false;
    } else {
      fDataFilePathLookupMode = chosen;
    }
  }
  fServerSelectionAllowed = Bool(bag, K::ServerSelectionAllowed);
  Text(bag, K::BuildName, fBuildName);
  Text(bag, K::PublishName, fPublishName);
  Long(bag, K::BuildRangeVersMin, fBuildRangeVersMin);
  Long(bag, K::BuildRangeVersMax, fBuildRangeVersMax);
  Long(bag, K::BuildCurrentVers, fBuildCurrentVers);
  fNoQueryForUpgrade = Bool(bag, K::NoQueryForUpgrade);
  if (fIsEnginedClient) {
    // A client's self-update downloads into this folder; what a past launch left is dropped.
    // (The folder beside the executable's folder, as the client folders by kind place it.)
    StErrorContextInstaller silent(false, true);
    const VFilePath upgrade = VFilePath(fPackage).ToSubFolder(VString("UpgradeQ7Client"));
    if (fPackage.IsFolder() && VFolder(upgrade).Exists()) VFolder(upgrade).Delete(true);
  }
  return ok;
}

sLONG VQ7BuiltApplication::GetDataFileConversionMode() const {
  VValueBag bag;
  sLONG mode = 0;
  if (LoadSettings(bag)) Long(bag, K::DataFileConversionMode, mode);
  return mode == 1 || mode == 2 ? mode : 0;
}

VFilePath VQ7BuiltApplication::GetUserProductFolder(bool create) const {
  if (fUserProductFolder.IsFolder()) {
    if (create) VFolder(fUserProductFolder).CreateRecursive();
    return fUserProductFolder;
  }
  return FolderOf(RetainQ7Folder(kQ7Folder_UserProduct, create, nullptr));
}

VFilePath VQ7BuiltApplication::GetApplicationDataFolder() const {
  if (fApplicationDataFolder.IsFolder()) return fApplicationDataFolder;
  return FolderOf(RetainQ7Folder(kQ7Folder_ApplicationData, false, nullptr));
}

VFilePath VQ7BuiltApplication::GetRemoteFavoritesFolder(bool create) const {
  if (fRemoteFavoritesFolder.IsFolder()) {
    if (create) VFolder(fRemoteFavoritesFolder).CreateRecursive();
    return fRemoteFavoritesFolder;
  }
  return FolderOf(RetainQ7Folder(kQ7Folder_FavoritesRemote, create, nullptr));
}

// --- database outside the package --------------------------------------------------------

void VQ7BuiltApplication::InitDatabaseOutsidePackage() {
  VValueBag bag;
  if (!LoadSettings(bag)) return;
  fDatabaseOutsidePackage = Bool(bag, K::DatabaseOutsidePackage);
  if (fDatabaseOutsidePackage) Text(bag, K::BundleShortVersion, fBundleShortVersion);
}

void VQ7BuiltApplication::PrepareDatabaseOutsidePackage() {
  if (!fDatabaseOutsidePackage) return;
  VValueBag bag;
  if (!LoadSettings(bag)) return;
  VString name;
  Text(bag, K::BundleName, name);
  const VFilePath data = GetApplicationDataFolder();
  // A name or version that is no plain folder name could lead the copy out of the folder.
  if (!data.IsFolder() || !VFilePath::IsValidName(name) || !VFilePath::IsValidName(fBundleShortVersion)) return;
  const VFilePath nameFolder = VFilePath(data).ToSubFolder(name);
  const VFilePath versionFolder = VFilePath(nameFolder).ToSubFolder(fBundleShortVersion);
  fOutsidePackageShortcutPath = VFilePath(nameFolder).ToSubFile(VString("startup.q7link"));
  if (FolderExists(versionFolder)) {
    VRefPtr<VDatabaseStartupParameters> params = AdoptRef(ReadShortcutFile(fOutsidePackageShortcutPath));
    if (!params) return;
    if (params->fDataFile.IsFile()) fOutsidePackageDataPath = params->fDataFile;
    if (params->fStructureFile.IsFile()) fOutsidePackageStructurePath = params->fStructureFile;
    return;
  }
  if (!fPackage.IsFolder()) return;
  StErrorContextInstaller silent(false, true);
  const VFilePath packageDatabase = VFilePath(fPackage).ToSubFolder(VString("Database"));
  const VFilePath packageUserData = VFilePath(fPackage).ToSubFolder(VString("UserData"));
  VFolder(versionFolder).CreateRecursive();
  if (FolderExists(packageDatabase)) VFolder(packageDatabase).CopyTo(VFolder(versionFolder), nullptr, FCP_Overwrite);
  const VFilePath userData = VFilePath(nameFolder).ToSubFolder(VString("UserData"));
  bool copied = false;
  const bool shortcutExists = VFile(fOutsidePackageShortcutPath).Exists();
  if (FolderExists(packageUserData) && (!shortcutExists || !FolderExists(userData)))
    copied = VFolder(packageUserData).CopyTo(VFolder(nameFolder), nullptr, FCP_Overwrite) == VE_OK;
  for (const VFilePath& file : FilesIn(VFilePath(versionFolder).ToSubFolder(VString("Database")))) {
    if (IsStructureFilePath(file)) {
      UpdateDatabaseOutsidePackageLink(file, true);
      break;
    }
  }
  if (!copied) return;
  for (const VFilePath& file : FilesIn(userData)) {
    if (IsDataFilePath(file)) {
      UpdateDatabaseOutsidePackageLink(file, false);
      break;
    }
  }
}

void VQ7BuiltApplication::UpdateDatabaseOutsidePackageLink(const VFilePath& file, bool isStructure) {
  if (!fDatabaseOutsidePackage || !fOutsidePackageShortcutPath.IsFile()) return;
  VValueBag bag;
  LoadShortcutBag(fOutsidePackageShortcutPath, bag);
  VDatabaseStartupParameters params;
  params.LoadFromBag(bag);
  if (isStructure) {
    params.fStructureFile = file;
    params.fCreateStructureFile = false;
  } else {
    params.fDataFile = file;
    params.fCreateDataFile = false;
  }
  params.SaveToBag(bag);
  WriteShortcutBag(fOutsidePackageShortcutPath, bag);
  if (params.fDataFile.IsFile()) fOutsidePackageDataPath = params.fDataFile;
  if (params.fStructureFile.IsFile()) fOutsidePackageStructurePath = params.fStructureFile;
}

}  // namespace q7
