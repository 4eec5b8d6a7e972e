#include "app/settings/Q7Folders.h"

#include <atomic>

#include "app/settings/Q7FileNames.h"
#include "platform/application/VProcess.h"
#include "platform/application/VProcessFolders.h"
#include "platform/application/VSystemFolders.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

using namespace vkit;

namespace {

using FolderPtr = VRefPtr<VFolder>;

std::atomic<WebRootFolderLookup> sWebRootLookup{nullptr};
std::atomic<ApplicationStringLookup> sStringLookup{nullptr};

constexpr OsType kFolderExtensions = FourCC("Q7EX");
constexpr sWORD kFolderNamesList = 10135;

FolderPtr Kind(sLONG kind, bool create, IQ7ShellDatabase* db) { return AdoptRef(RetainQ7Folder(kind, create, db)); }
FolderPtr Sub(const FolderPtr& base, const VString& name) {
  return base ? AdoptRef(new VFolder(*base, name)) : FolderPtr();
}
FolderPtr Sub(const FolderPtr& base, const char* name) { return Sub(base, VString(name)); }
FolderPtr Parent(const FolderPtr& folder) { return folder ? AdoptRef(folder->RetainParentFolder()) : FolderPtr(); }
// A sub-folder, or the folder a symbolic link of that name points to.
FolderPtr Alias(const FolderPtr& base, const char* name) {
  return base ? AdoptRef(VFolder::CreateAndResolveAlias(*base, VString(name))) : FolderPtr();
}
FolderPtr Application(OsType code) { return AdoptRef(RetainApplicationFolder(code)); }
FolderPtr Localized(sWORD item, const char* defaultText, const FolderPtr& base) {
  return Sub(base, GetApplicationResourceString(kFolderNamesList, item, defaultText));
}

FolderPtr FileFolder(const VFilePath& file) {
  VFilePath parent;
  if (!file.GetParent(parent)) return FolderPtr();
  return AdoptRef(new VFolder(parent));
}
// The folder of the database's structure file, else (no structure file) the running
// application's.
FolderPtr StructureFolder(IQ7ShellDatabase* db) {
  VFilePath file;
  if (db && db->GetStructureFilePath(file)) return FileFolder(file);
  IQ7ShellDatabase* running = GetRunningShellDatabase();
  if (running && running->GetStructureFilePath(file)) return FileFolder(file);
  return FolderPtr();
}

// The final step of every kind: an existing folder, or the folder created when asked.
VFolder* Finish(FolderPtr folder, bool create) {
  if (!folder) return nullptr;
  if (folder->Exists()) return folder.Forget();
  if (!create) return nullptr;
  StErrorContextInstaller silent(false, true);
  return folder->CreateRecursive() == VE_OK ? folder.Forget() : nullptr;
}

// The application's plug-ins or components folder (kinds 22 and 30): beside the
// application, or inside the database folder on a remote client.
FolderPtr ApplicationAddOns(const char* name, bool create, IQ7ShellDatabase* db) {
  if (!db) return FolderPtr();
  if (!db->IsRemote()) return Sub(Parent(Kind(kQ7Folder_Executable, create, nullptr)), name);
  FolderPtr product = Localized(13, "Q7", Kind(kQ7Folder_Database, create, db));
  if (!product) return FolderPtr();
  if (create && !product->Exists()) {
    StErrorContextInstaller silent(false, true);
    if (product->Create() != VE_OK) return FolderPtr();
  }
  return Sub(product, name);
}
// Their cache (kinds 23 and 31).
FolderPtr ApplicationAddOnsCache(sLONG remoteBase, const char* name, bool create, IQ7ShellDatabase* db) {
  if (!db) return FolderPtr();
  if (db->IsRemote()) return Sub(Kind(remoteBase, create, db), "Cache");
  return Sub(Sub(Localized(13, "Q7Server", Kind(kQ7Folder_UserDatabasePrefs, create, db)), name), "Cache");
}

FolderPtr InternalComponentsBase(IQ7ShellDatabase* db) {
  if (db && db->IsDialQ7ForPlugin()) {
    if (FolderPtr own = AdoptRef(db->RetainResourcesFolder())) return own;
  }
  return Application(kFolderResources);
}

FolderPtr WindowBounds(bool create, IQ7ShellDatabase* db) {
  if (!db) return FolderPtr();
  FolderPtr product = Kind(kQ7Folder_UserProduct, create, nullptr);
  if (!product) return FolderPtr();
  FolderPtr bounds = AdoptRef(RetainWindowBoundsFolder(*product));
  if (!bounds->Exists()) return FolderPtr();
  if (!db->IsComponent()) return bounds;
  VString name;
  db->GetName(name, false);
  return Sub(bounds, name);
}

// The candidate folder of a kind, before the final step. The whole map of kinds lives here.
FolderPtr Candidate(sLONG kind, bool create, IQ7ShellDatabase* db) {
  VFilePath file;
  switch (kind) {
    case kQ7Folder_Executable: return Application(kFolderExecutable);
    case kQ7Folder_ApplicationParent: return Parent(Application(kFolderBundle));
    case kQ7Folder_DataFileFolder: return db && db->GetDataFilePath(file) ? FileFolder(file) : FolderPtr();
    case kQ7Folder_Database:
      if (!db) return Kind(kQ7Folder_Executable, false, nullptr);
      return StructureFolder(db);
    case kQ7Folder_UserProduct: return AdoptRef(VSystemFolders::RetainProductSystemFolder(kSystemFolderUserPreferences, create));
    case kQ7Folder_UserDatabasePrefs: {
      FolderPtr product = Kind(kQ7Folder_UserProduct, create, nullptr);
      if (!db) return product;
      VString name;
      (db->IsComponent() ? db->GetHostDatabase() : db)->GetName(name, false);
      return Sub(product, name);
    }
    case kQ7Folder_UserProductState: return AdoptRef(VSystemFolders::RetainProductSystemFolder(kSystemFolderUserState, create));
    case kQ7Folder_Extensions: return Application(kFolderExtensions);
    case kQ7Folder_NativeComponents: return Application(kFolderNativeComponents);
    case kQ7Folder_InternalComponents: return Sub(InternalComponentsBase(db), "Internal Components");
    case kQ7Folder_DTDs: return Application(kFolderDTDs);
    case kQ7Folder_XSDs: return Application(kFolderXSDs);
    case kQ7Folder_XSLs: return Application(kFolderXSLs);
    case kQ7Folder_FavoritesRemote: return Sub(Sub(Kind(kQ7Folder_UserProduct, create, nullptr), "Favorites v16"), "Remote");
    case kQ7Folder_FavoritesLocal: return Sub(Sub(Kind(kQ7Folder_UserProduct, create, nullptr), "Favorites v16"), "Local");
    case kQ7Folder_UpgradeClient: return Sub(Parent(Kind(kQ7Folder_Executable, create, nullptr)), "UpgradeQ7Client");
    case kQ7Folder_TempoClient: return Sub(Kind(kQ7Folder_ApplicationParent, create, nullptr), "$TempoQ7Client");
    case kQ7Folder_LegacyPluginsOther: return Localized(2, "WinQ7X", Kind(kQ7Folder_Database, create, db));
    case kQ7Folder_LegacyPlugins: return Localized(1, "MacQ7X", Kind(kQ7Folder_Database, create, db));
    case kQ7Folder_DatabasePlugins: return Sub(Kind(kQ7Folder_Database, create, db), "Plugins");
    case kQ7Folder_DatabasePluginsCache: return Sub(Kind(kQ7Folder_DatabasePlugins, create, db), "Cache");
    case kQ7Folder_ApplicationPlugins: return ApplicationAddOns("Plugins", create, db);
    case kQ7Folder_ApplicationPluginsCache:
      return ApplicationAddOnsCache(kQ7Folder_ApplicationPlugins, "Plugins", create, db);
    case kQ7Folder_Extras: return Sub(Kind(kQ7Folder_Database, create, db), "Extras");
    case kQ7Folder_ExtrasCache: return Sub(Kind(kQ7Folder_Extras, create, db), "Cache");
    case kQ7Folder_ApplicationComponents: return ApplicationAddOns("Components", create, db);
    case kQ7Folder_ApplicationComponentsCache:
      return ApplicationAddOnsCache(kQ7Folder_ApplicationComponents, "Components", create, db);
    case kQ7Folder_DatabaseComponents: return Sub(Kind(kQ7Folder_Database, create, db), "Components");
    case kQ7Folder_DatabaseComponentsCache: return Sub(Kind(kQ7Folder_DatabaseComponents, create, db), "Cache");
    case kQ7Folder_Resources:
    case kQ7Folder_Resources2:
    case kQ7Folder_Resources3: return Application(kFolderResources);
    case kQ7Folder_PictureLibrary: return db ? Kind(kQ7Folder_DatabaseResources, create, db) : FolderPtr();
    case kQ7Folder_PropertyList: return Application(kFolderPropertyList);
    case kQ7Folder_StructureFileFolder: return db && db->GetStructureFilePath(file) ? FileFolder(file) : FolderPtr();
    case kQ7Folder_DatabaseResources: return db ? Sub(StructureFolder(db), "Resources") : FolderPtr();
    case kQ7Folder_DatabaseResourcesCache: return db ? Sub(Kind(kQ7Folder_DatabaseResources, create, db), "Cache") : FolderPtr();
    case kQ7Folder_DatabasePreferences:
      return db ? Alias(Kind(kQ7Folder_StructureFileFolder, create, db), "Preferences") : FolderPtr();
    case kQ7Folder_LanguageBase:
      if (!db) return FolderPtr();
      if (!db->IsDialQ7()) return Kind(kQ7Folder_Database, create, db);
      if (IQ7ShellDatabase* running = GetRunningShellDatabase()) return Kind(kQ7Folder_Database, create, running);
      return Kind(kQ7Folder_Executable, false, nullptr);
    case kQ7Folder_Logs: {
      if (!db) return FolderPtr();
      if (!db->GetStructureFilePath(file)) {
        IQ7ShellDatabase* running = GetRunningShellDatabase();
        if (!running || !running->GetStructureFilePath(file)) return FolderPtr();
      }
      return AdoptRef(RetainQ7LogFolder(&file, create));
    }
    case kQ7Folder_UserCache: return AdoptRef(VSystemFolders::RetainProductSystemFolder(kSystemFolderUserCache, create));
    case kQ7Folder_PHP: return Sub(Sub(Kind(kQ7Folder_Resources, false, nullptr), "php"), "Mac");
    case kQ7Folder_ApplicationData: return AdoptRef(VSystemFolders::RetainSystemFolder(kSystemFolderApplicationData, create));
    case kQ7Folder_WindowBounds: return WindowBounds(create, db);
    case kQ7Folder_GraphTemplates: {
      if (!db) return FolderPtr();
      FolderPtr own = Sub(Kind(kQ7Folder_DatabaseResources, false, db), "GraphTemplates");
      if (own && own->Exists()) return own;
      return Sub(Application(kFolderResources), "GraphTemplates");
    }
    case kQ7Folder_InternalUserComponents: return Sub(InternalComponentsBase(db), "Internal User Components");
    case kQ7Folder_DataFilePreferences:
      return db ? Alias(Kind(kQ7Folder_DataFileFolder, create, db), "Preferences") : FolderPtr();
    case kQ7Folder_ApplicationDataProduct:
      return AdoptRef(VSystemFolders::RetainProductSystemFolder(kSystemFolderApplicationData, create));
    default: return FolderPtr();  // 15 and every unlisted kind: none
  }
}

}  // namespace

VFolder* RetainQ7Folder(sLONG kind, bool create, IQ7ShellDatabase* database) {
  // Kind 3 without a database is the executable's folder, never created.
  if (kind == kQ7Folder_Database && !database) return Finish(Candidate(kind, false, nullptr), false);
  if (kind == kQ7Folder_LanguageBase && database && database->IsDialQ7() && !GetRunningShellDatabase())
    return Finish(Candidate(kind, false, database), false);
  return Finish(Candidate(kind, create, database), create);
}

VFolder* RetainQ7LogFolder(const VFilePath* file, bool create) {
  if (!file || !file->IsFile()) return nullptr;
  return Finish(Alias(FileFolder(*file), "Logs"), create);
}

VFolder* RetainWindowBoundsFolder(const VFolder& parent) { return new VFolder(parent, VString("Q7 Window Bounds v16")); }

void GetQ7FolderPath(IQ7ShellDatabase* database, VString& outPath, sLONG kind, bool create, bool posix) {
  outPath.Clear();
  if (FolderPtr folder = AdoptRef(RetainQ7Folder(kind, create, database)))
    folder->GetPath(outPath, posix ? FPS_POSIX : FPS_NATIVE);
}

void GetQ7FolderPathFromLanguageSelector(IQ7ShellDatabase* database, VString& ioPath, sLONG selector, bool create) {
  switch (selector) {
    case -1: GetQ7FolderPath(database, ioPath, kQ7Folder_Resources, create, false); break;
    case 0: GetQ7FolderPath(database, ioPath, kQ7Folder_UserProduct, create, false); break;
    case 2: GetQ7FolderPath(database, ioPath, kQ7Folder_Extras, true, false); break;
    case 3:
      if (database && database->IsRemote()) GetQ7FolderPath(database, ioPath, kQ7Folder_Database, create, false);
      break;
    case 4: GetQ7FolderPath(database, ioPath, kQ7Folder_Database, create, false); break;
    case 5: GetQ7FolderPath(database, ioPath, kQ7Folder_Database, create, true); break;
    case 6: GetQ7FolderPath(database, ioPath, kQ7Folder_DatabaseResources, true, false); break;
    case 7: GetQ7FolderPath(database, ioPath, kQ7Folder_Logs, true, false); break;
    case 8: {
      ioPath.Clear();
      if (WebRootFolderLookup lookup = sWebRootLookup.load()) lookup(ioPath);
      break;
    }
    case 9: GetQ7FolderPath(database, ioPath, kQ7Folder_DataFileFolder, create, false); break;
    default: break;
  }
}

void MakeApplicationPath(VString& outPath) {
  outPath.Clear();
  FolderPtr bundle = Application(kFolderBundle);
  if (!bundle) return;
  bundle->GetPath(outPath);
  while (outPath.GetLength() > 1 && outPath.GetUniChar(outPath.GetLength()) == '/') outPath.Truncate(outPath.GetLength() - 1);
}

VFolder* RetainApplicationFolder(OsType kind) {
  if (kind != kFolderExtensions) return VProcess::RetainProcessFolder(kind);
  FolderPtr executable = AdoptRef(VProcess::RetainProcessFolder(kFolderExecutable));
  FolderPtr beside = Parent(executable);
  return beside ? new VFolder(*beside, GetApplicationResourceString(kFolderNamesList, 5, "Q7 Extensions")) : nullptr;
}

void SetWebRootFolderLookup(WebRootFolderLookup lookup) { sWebRootLookup.store(lookup); }
void SetApplicationStringLookup(ApplicationStringLookup lookup) { sStringLookup.store(lookup); }

VString GetApplicationResourceString(sWORD list, sWORD item, const char* defaultText) {
  VString text;
  if (ApplicationStringLookup lookup = sStringLookup.load(); lookup && lookup(list, item, text) && !text.IsEmpty())
    return text;
  return VString(defaultText);
}

}  // namespace q7
