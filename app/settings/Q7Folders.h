// The application's folders by kind: the application's own folders, the user's product
// folders (on the XDG base directories, VSystemFolders), a database's folders next to its
// structure and data files, and those a remote client keeps in sync with its server.
// RetainQ7Folder holds the whole map (Q7Folders.cpp); each kind is built from a base kind
// and fixed or localized sub-folder names. "Preferences" and "Logs" next to a file may be
// symbolic links to folders elsewhere, which are followed.
#pragma once

#include "app/settings/IQ7ShellDatabase.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

namespace q7 {

enum KindQ7Folder : vkit::sLONG {
  kQ7Folder_Executable = 0,
  kQ7Folder_ApplicationParent = 1,
  kQ7Folder_DataFileFolder = 2,
  kQ7Folder_Database = 3,
  kQ7Folder_UserProduct = 4,
  kQ7Folder_UserDatabasePrefs = 5,
  kQ7Folder_UserProductState = 6,
  kQ7Folder_Extensions = 7,
  kQ7Folder_NativeComponents = 8,
  kQ7Folder_InternalComponents = 9,
  kQ7Folder_DTDs = 10,
  kQ7Folder_XSDs = 11,
  kQ7Folder_XSLs = 12,
  kQ7Folder_FavoritesRemote = 13,
  kQ7Folder_FavoritesLocal = 14,
  kQ7Folder_None = 15,
  kQ7Folder_UpgradeClient = 16,
  kQ7Folder_TempoClient = 17,
  kQ7Folder_LegacyPluginsOther = 18,
  kQ7Folder_LegacyPlugins = 19,
  kQ7Folder_DatabasePlugins = 20,
  kQ7Folder_DatabasePluginsCache = 21,
  kQ7Folder_ApplicationPlugins = 22,
  kQ7Folder_ApplicationPluginsCache = 23,
  kQ7Folder_Extras = 24,
  kQ7Folder_ExtrasCache = 25,
  kQ7Folder_ApplicationComponents = 30,
  kQ7Folder_ApplicationComponentsCache = 31,
  kQ7Folder_DatabaseComponents = 32,
  kQ7Folder_DatabaseComponentsCache = 33,
  kQ7Folder_Resources = 34,
  kQ7Folder_Resources2 = 35,
  kQ7Folder_PictureLibrary = 36,
  kQ7Folder_PropertyList = 37,
  kQ7Folder_Resources3 = 38,
  kQ7Folder_StructureFileFolder = 39,
  kQ7Folder_DatabaseResources = 40,
  kQ7Folder_DatabaseResourcesCache = 41,
  kQ7Folder_DatabasePreferences = 42,
  kQ7Folder_LanguageBase = 43,
  kQ7Folder_Logs = 44,
  kQ7Folder_UserCache = 45,
  kQ7Folder_PHP = 46,
  kQ7Folder_ApplicationData = 47,
  kQ7Folder_WindowBounds = 48,
  kQ7Folder_GraphTemplates = 49,
  kQ7Folder_InternalUserComponents = 50,
  kQ7Folder_DataFilePreferences = 51,
  kQ7Folder_ApplicationDataProduct = 52,
};

// The folder of that kind (retained), or null when the kind gives none, a needed database,
// file or base folder is missing, or the folder does not exist and was not created.
// Creation makes the missing parents; its errors are not kept.
vkit::VFolder* RetainQ7Folder(vkit::sLONG kind, bool create, IQ7ShellDatabase* database);
// "Logs" next to the file (a link of that name followed); null without a file or when the
// folder is missing and not created.
vkit::VFolder* RetainQ7LogFolder(const vkit::VFilePath* file, bool create);
// The folder's path in native style, or POSIX when asked; empty when there is none.
void GetQ7FolderPath(IQ7ShellDatabase* database, vkit::VString& outPath, vkit::sLONG kind, bool create, bool posix);
// The language's folder selectors (-1, 0, 2 to 9); any other leaves the text as it was.
void GetQ7FolderPathFromLanguageSelector(IQ7ShellDatabase* database, vkit::VString& ioPath, vkit::sLONG selector,
                                         bool create);
// The application bundle's path, without its final separator.
void MakeApplicationPath(vkit::VString& outPath);
// An application folder by four-character code: 'Q7EX' (the extensions folder, "Q7
// Extensions" beside the executable's folder), else the process's folder of that code.
vkit::VFolder* RetainApplicationFolder(vkit::OsType kind);
// The folder of saved window bounds ("Q7 Window Bounds v16") inside parent; a new folder
// object, not created on disk.
vkit::VFolder* RetainWindowBoundsFolder(const vkit::VFolder& parent);

// The HTML root of the running HTTP server project's settings (selector 8); the web layer
// installs the lookup. Until then there is none.
using WebRootFolderLookup = bool (*)(vkit::VString& outPath);
void SetWebRootFolderLookup(WebRootFolderLookup lookup);

// Localized names of folders (string list 10135): the application's resource strings
// when a lookup is installed, else the default text.
using ApplicationStringLookup = bool (*)(vkit::sWORD list, vkit::sWORD item, vkit::VString& outText);
void SetApplicationStringLookup(ApplicationStringLookup lookup);
vkit::VString GetApplicationResourceString(vkit::sWORD list, vkit::sWORD item, const char* defaultText);

}  // namespace q7
