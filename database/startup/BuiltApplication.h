// A built application: the program run from an application folder that carries one
// database. The folder holds the executable in a sub-folder, and beside that sub-folder
// "Database" (the merged structure "<executable>.Q7C", a built client's server shortcut),
// "UserData", "Resources" and the build settings file "BuildSettings.xml": one element
// "build_settings" whose attributes are the settings chosen when the application was built
// (the keys below). A folder without that file is a stand-alone, writable application.
//
// The settings are read once per launch (ReadSettings); a restart does not read them again.
#pragma once

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

namespace BuildSettingsKeys {
extern const char* const kFileName;  // "BuildSettings.xml"
extern const char* const kRoot;      // "build_settings"
extern const char* const BuildHardLink;
extern const char* const ReadOnlyApp;           // prefix + ".BuildApp.ReadOnlyApp"
extern const char* const LastDataPathLookup;    // prefix + ".BuildApp.LastDataPathLookup"
extern const char* const ServerSelectionAllowed;  // prefix + ".BuildApp.ServerSelectionAllowed"
extern const char* const BuildName;
extern const char* const PublishName;
extern const char* const BuildRangeVersMin;
extern const char* const BuildRangeVersMax;
extern const char* const BuildCurrentVers;
extern const char* const NoQueryForUpgrade;
extern const char* const DataFileConversionMode;
extern const char* const DatabaseOutsidePackage;
extern const char* const BundleName;          // "CFBundleName"
extern const char* const BundleShortVersion;  // "CFBundleShortVersionString"
}  // namespace BuildSettingsKeys

// Data file lookup modes.
enum EDataFilePathLookupMode : vkit::sLONG { kLookupInDbStruct = 0, kLookupByAppName = 1, kLookupByAppPath = 2 };

// The error of a lookup mode the build settings may not hold.
constexpr vkit::VError VE_INVALID_DATAFILE_LOOKUP_MODE = vkit::MAKE_VERROR(vkit::kCOMPONENT_VKIT, 4);

class VQ7BuiltApplication {
 public:
  // The application of the running executable.
  static VQ7BuiltApplication& Get();
  explicit VQ7BuiltApplication(const vkit::VFilePath& executable);

  const vkit::VFilePath& GetExecutablePath() const { return fExecutable; }
  // The executable's folder's parent.
  const vkit::VFilePath& GetPackageFolder() const { return fPackage; }
  vkit::VFilePath GetSettingsFilePath() const;
  // "Database/<executable name>.Q7C" in the package.
  vkit::VFilePath GetMergedStructurePath() const;

  // The build settings file as a bag; false when it is missing or does not load.
  bool LoadSettings(vkit::VValueBag& outBag) const;
  // Reads the settings: false (error VE_INVALID_DATAFILE_LOOKUP_MODE pushed, the mode left
  // as it was) when the lookup mode is not allowed; the other keys are still read.
  bool ReadSettings();
  // The "DataFileConversionMode" setting: 1 or 2, else 0.
  vkit::sLONG GetDataFileConversionMode() const;

  // Database outside the package: reads "DatabaseOutsidePackage" (and the version) from the
  // settings, then copies the package's database for a new version and reads or writes the
  // shortcut "startup.q7link" that names the structure and data files to open.
  void InitDatabaseOutsidePackage();
  void PrepareDatabaseOutsidePackage();
  // Records the file in "startup.q7link" (as the structure, or as the data file).
  void UpdateDatabaseOutsidePackageLink(const vkit::VFilePath& file, bool isStructure);

  bool fIsEnginedClient = false;
  vkit::VString fBuildHardLink;
  bool fReadOnlyApp = false;
  vkit::sLONG fDataFilePathLookupMode = kLookupInDbStruct;
  bool fServerSelectionAllowed = false;
  vkit::VString fBuildName;
  vkit::VString fPublishName;
  vkit::sLONG fBuildRangeVersMin = 0;
  vkit::sLONG fBuildRangeVersMax = 0;
  vkit::sLONG fBuildCurrentVers = 0;
  bool fNoQueryForUpgrade = false;

  bool fDatabaseOutsidePackage = false;
  vkit::VString fBundleShortVersion;
  vkit::VFilePath fOutsidePackageShortcutPath;
  vkit::VFilePath fOutsidePackageStructurePath;
  vkit::VFilePath fOutsidePackageDataPath;

  // The user's folders this application keeps its files in; empty paths use the system's
  // (tests give their own).
  vkit::VFilePath fUserProductFolder;      // "lastDataPath.xml", "lastServer.xml"
  vkit::VFilePath fApplicationDataFolder;  // the database outside the package
  vkit::VFilePath fRemoteFavoritesFolder;  // remembered logins ("<name>.mdp")
  vkit::VFilePath GetUserProductFolder(bool create) const;
  vkit::VFilePath GetApplicationDataFolder() const;
  vkit::VFilePath GetRemoteFavoritesFolder(bool create) const;

 private:
  vkit::VFilePath fExecutable;
  vkit::VFilePath fPackage;
};

}  // namespace q7
