// What the program is to open and how: a local structure and data file with their modes,
// or a database published by a server, with the user to log in as and one-shot options.
// The same object is the content of every database shortcut file (".q7link", the restart
// parameters file, the recent-database files): an XML document whose root element is
// "database_shortcut", one attribute per key of StartupParametersBagKeys.
//
// A shortcut never carries a password nor its digest (a digest logs in as well as the
// password): SaveToBag writes the user name only. Older files that hold either still load.
#pragma once

#include <memory>
#include <vector>

#include "platform/bedrock/errors/VError.h"
#include "platform/bedrock/files/VFilePath.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

namespace StartupParametersBagKeys {
extern const char* const is_remote;
extern const char* const user_name;
extern const char* const password;
extern const char* const md5_password;
extern const char* const structure_opening_mode;
extern const char* const server_database_name;
extern const char* const server_path;
extern const char* const cache_folder_name;
extern const char* const open_login_dialog;
extern const char* const clear_cache_folder;
extern const char* const structure_file;
extern const char* const create_structure_file;
extern const char* const data_file;
extern const char* const create_data_file;
extern const char* const skip_onstartup_method;
extern const char* const structure_conversion_mode;
extern const char* const data_conversion_mode;
extern const char* const data_opening_mode;
extern const char* const open_tools;
extern const char* const allowed_to_open_one_version_more_recent_data;
extern const char* const open_primary_key_assistant;
extern const char* const reopen_design_windows;
extern const char* const definition_import_file;
extern const char* const resources_import_file;
// Defined, but read and written by nothing.
extern const char* const open_in_custom_mode;
extern const char* const pre_dbq7_structure;
extern const char* const shouldnot_open_anything;
}  // namespace StartupParametersBagKeys

class VDatabaseStartupParameters : public vkit::VRefCountedObject {
 public:
  static constexpr const char* kRootName = "database_shortcut";

  VDatabaseStartupParameters() = default;
  // Copies every field; the extra bag is cloned.
  VDatabaseStartupParameters(const VDatabaseStartupParameters& other);
  VDatabaseStartupParameters& operator=(const VDatabaseStartupParameters&) = delete;

  // The parameters of a shortcut file (a new reference), or null when the file does not
  // exist. A file that does not parse gives the defaults.
  static VDatabaseStartupParameters* CreateFromFile(const vkit::VFilePath& file);
  static VDatabaseStartupParameters* CreateFromFile(const vkit::VFilePath& folder, const vkit::VString& name);
  // Writes the parameters as a shortcut file.
  vkit::VError SaveToFile(const vkit::VFilePath& file) const;

  void LoadFromBag(const vkit::VValueBag& bag);
  void SaveToBag(vkit::VValueBag& bag) const;
  // Parameters for a restart: the server or the structure and data files, and the login;
  // null when the parameters name neither a server nor a structure file.
  VDatabaseStartupParameters* CloneForRestart() const;

  // The server to open a database of, with its resolved address (opaque; may be empty).
  void SetServerToConnect(const vkit::VString& name, const vkit::VString& path, std::vector<uint8_t> address = {});
  void GetServerName(vkit::VString& out) const { out = fServerName; }
  const vkit::VString& GetServerPath() const { return fServerPath; }
  const std::vector<uint8_t>& GetServerAddress() const { return fServerAddress; }
  bool IsRemote() const { return !fServerName.IsEmpty(); }

  void SetLoginUser(const vkit::VString& user, const vkit::VString& password, const vkit::VString& digest);
  void GetLoginUser(vkit::VString& user, vkit::VString& password, vkit::VString& digest) const;
  // From a bag's "user_name", "password" and "md5_password": false (nothing changed) when
  // the bag has neither a user name nor a digest.
  bool SetLoginUser(const vkit::VValueBag* bag);

  // Options for the maintenance tools a restart opens; never stored nor cloned for a restart.
  vkit::VValueBag* GetExtraBag();

  void SetLegacyDataSegmentsToImport(const std::vector<vkit::VFilePath>& files) { fSegments = files; }
  void GetLegacyDataSegmentsToImport(std::vector<vkit::VFilePath>& out) const { out = fSegments; }

  // Fields (see the keys).
  vkit::sLONG fStructureOpeningMode = 0;
  bool fConnectWithTLS = false;
  vkit::VString fCacheFolderName;
  bool fOpenLoginDialog = false;
  bool fClearCacheFolder = false;
  vkit::VFilePath fStructureFile;
  bool fCreateStructureFile = false;
  vkit::VFilePath fDataFile;
  bool fCreateDataFile = false;
  bool fSkipOnStartupMethod = false;
  vkit::sLONG fStructureConversionMode = 0;
  vkit::sLONG fDataConversionMode = 0;
  uint64_t fStructureVersion = 0;
  vkit::sLONG fDataOpeningMode = 1;
  bool fOpenTools = false;
  bool fAllowedToOpenOneVersionMoreRecentData = false;
  bool fOpenPrimaryKeyAssistant = false;
  bool fReopenDesignWindows = true;
  vkit::VFilePath fDefinitionImportFile;
  vkit::VFilePath fResourcesImportFile;

 private:
  vkit::VString fUserName;
  vkit::VString fPassword;
  vkit::VString fPasswordDigest;
  vkit::VString fServerName;
  vkit::VString fServerPath;
  std::vector<uint8_t> fServerAddress;
  std::unique_ptr<vkit::VValueBag> fExtraBag;
  std::vector<vkit::VFilePath> fSegments;
};

}  // namespace q7
