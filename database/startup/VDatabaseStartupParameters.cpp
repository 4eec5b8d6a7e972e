#include "database/startup/VDatabaseStartupParameters.h"

#include "platform/bedrock/files/VURL.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace StartupParametersBagKeys {
const char* const is_remote = "is_remote";
const char* const user_name = "user_name";
const char* const password = "password";
const char* const md5_password = "md5_password";
const char* const structure_opening_mode = "structure_opening_mode";
const char* const server_database_name = "server_database_name";
const char* const server_path = "server_path";
const char* const cache_folder_name = "cache_folder_name";
const char* const open_login_dialog = "open_login_dialog";
const char* const clear_cache_folder = "clear_cache_folder";
const char* const structure_file = "structure_file";
const char* const create_structure_file = "create_structure_file";
const char* const data_file = "data_file";
const char* const create_data_file = "create_data_file";
const char* const skip_onstartup_method = "skip_onstartup_method";
const char* const structure_conversion_mode = "structure_conversion_mode";
const char* const data_conversion_mode = "data_conversion_mode";
const char* const data_opening_mode = "data_opening_mode";
const char* const open_tools = "open_tools";
const char* const allowed_to_open_one_version_more_recent_data = "allowed_to_open_one_version_more_recent_data";
const char* const open_primary_key_assistant = "open_primary_key_assistant";
const char* const reopen_design_windows = "reopen_design_windows";
const char* const definition_import_file = "definition_import_file";
const char* const resources_import_file = "resources_import_file";
const char* const open_in_custom_mode = "open_in_custom_mode";
const char* const pre_dbq7_structure = "pre_dbq7_structure";
const char* const shouldnot_open_anything = "shouldnot_open_anything";
}  // namespace StartupParametersBagKeys

namespace K = StartupParametersBagKeys;

namespace {

VString Text(const VValueBag& bag, const char* key) {
  VString v;
  bag.GetString(VString(key), v);
  return v;
}
bool Bool(const VValueBag& bag, const char* key, bool byDefault) {
  bool v = byDefault;
  bag.GetBool(VString(key), v);
  return v;
}
sLONG Long(const VValueBag& bag, const char* key, sLONG byDefault) {
  sLONG v = byDefault;
  bag.GetLong(VString(key), v);
  return v;
}
// A file key holds the absolute "file" URL of the path; anything else names no file.
VFilePath File(const VValueBag& bag, const char* key) {
  VFilePath path;
  const VString text = Text(bag, key);
  if (text.IsEmpty()) return path;
  VURL url(text, true);
  if (url.IsFileURL()) url.GetFilePath(path);
  return path;
}
void PutFile(VValueBag& bag, const char* key, const VFilePath& path) {
  if (path.IsValid()) bag.SetString(VString(key), VURL(path).GetAbsoluteURL(true));
}

}  // namespace

VDatabaseStartupParameters::VDatabaseStartupParameters(const VDatabaseStartupParameters& other)
    : VRefCountedObject(),
      fStructureOpeningMode(other.fStructureOpeningMode),
      fConnectWithTLS(other.fConnectWithTLS),
      fCacheFolderName(other.fCacheFolderName),
      fOpenLoginDialog(other.fOpenLoginDialog),
      fClearCacheFolder(other.fClearCacheFolder),
      fStructureFile(other.fStructureFile),
      fCreateStructureFile(other.fCreateStructureFile),
      fDataFile(other.fDataFile),
      fCreateDataFile(other.fCreateDataFile),
      fSkipOnStartupMethod(other.fSkipOnStartupMethod),
      fStructureConversionMode(other.fStructureConversionMode),
      fDataConversionMode(other.fDataConversionMode),
      fStructureVersion(other.fStructureVersion),
      fDataOpeningMode(other.fDataOpeningMode),
      fOpenTools(other.fOpenTools),
      fAllowedToOpenOneVersionMoreRecentData(other.fAllowedToOpenOneVersionMoreRecentData),
      fOpenPrimaryKeyAssistant(other.fOpenPrimaryKeyAssistant),
      fReopenDesignWindows(other.fReopenDesignWindows),
      fDefinitionImportFile(other.fDefinitionImportFile),
      fResourcesImportFile(other.fResourcesImportFile),
      fUserName(other.fUserName),
      fPassword(other.fPassword),
      fPasswordDigest(other.fPasswordDigest),
      fServerName(other.fServerName),
      fServerPath(other.fServerPath),
      fServerAddress(other.fServerAddress),
      fExtraBag(other.fExtraBag ? other.fExtraBag->Clone() : nullptr),
      fSegments(other.fSegments) {}

VDatabaseStartupParameters* VDatabaseStartupParameters::CreateFromFile(const VFilePath& file) {
  if (!file.IsFile() || !VFile(file).Exists()) return nullptr;
  auto* parameters = new VDatabaseStartupParameters;
  VValueBag bag;
  StErrorContextInstaller quiet(false, true);  // a malformed file gives the defaults
  if (LoadBagFromXML(VFile(file), VString(kRootName), bag) == VE_OK) parameters->LoadFromBag(bag);
  return parameters;
}

VDatabaseStartupParameters* VDatabaseStartupParameters::CreateFromFile(const VFilePath& folder, const VString& name) {
  return CreateFromFile(VFilePath(folder, name));
}

VError VDatabaseStartupParameters::SaveToFile(const VFilePath& file) const {
  VValueBag bag;
  SaveToBag(bag);
  VString xml;
  VError err = WriteBagToXML(bag, VString(kRootName), xml);
  if (err != VE_OK) return err;
  const std::string utf8 = xml.ToUTF8();
  return VFile(file).SetContent(utf8.data(), VSize(utf8.size()));
}

void VDatabaseStartupParameters::LoadFromBag(const VValueBag& bag) {
  fUserName.Clear();
  fPassword.Clear();
  fPasswordDigest.Clear();
  fServerName.Clear();
  fServerPath.Clear();
  fServerAddress.clear();
  fExtraBag.reset();
  fStructureFile.Clear();
  fDataFile.Clear();
  fDefinitionImportFile.Clear();
  fResourcesImportFile.Clear();
  fStructureOpeningMode = 0;
  fDataOpeningMode = 1;
  fStructureVersion = 0;
  fOpenLoginDialog = fClearCacheFolder = fCreateStructureFile = fCreateDataFile = false;
  fSkipOnStartupMethod = fOpenTools = fAllowedToOpenOneVersionMoreRecentData = fOpenPrimaryKeyAssistant = false;
  fStructureConversionMode = fDataConversionMode = 0;

  const bool remote = Bool(bag, K::is_remote, false);
  fUserName = Text(bag, K::user_name);
  fPassword = Text(bag, K::password);
  fPasswordDigest = Text(bag, K::md5_password);
  fStructureOpeningMode = Long(bag, K::structure_opening_mode, 0);
  fReopenDesignWindows = Bool(bag, K::reopen_design_windows, true);
  if (remote) {
    fServerName = Text(bag, K::server_database_name);
    fServerPath = Text(bag, K::server_path);
    fOpenLoginDialog = Bool(bag, K::open_login_dialog, false);
    fClearCacheFolder = Bool(bag, K::clear_cache_folder, false);
    fCacheFolderName = Text(bag, K::cache_folder_name);
  } else {
    fDataOpeningMode = Long(bag, K::data_opening_mode, 1);
    fCreateStructureFile = Bool(bag, K::create_structure_file, false);
    fOpenTools = Bool(bag, K::open_tools, false);
    fStructureFile = File(bag, K::structure_file);
    fCreateDataFile = Bool(bag, K::create_data_file, false);
    fDataFile = File(bag, K::data_file);
    fSkipOnStartupMethod = Bool(bag, K::skip_onstartup_method, false);
    fStructureConversionMode = Long(bag, K::structure_conversion_mode, 0);
    fDataConversionMode = Long(bag, K::data_conversion_mode, 0);
    fDefinitionImportFile = File(bag, K::definition_import_file);
    fResourcesImportFile = File(bag, K::resources_import_file);
    fAllowedToOpenOneVersionMoreRecentData = Bool(bag, K::allowed_to_open_one_version_more_recent_data, false);
    fOpenPrimaryKeyAssistant = Bool(bag, K::open_primary_key_assistant, false);
  }
}

void VDatabaseStartupParameters::SaveToBag(VValueBag& bag) const {
  if (!fServerName.IsEmpty()) bag.SetBool(VString(K::is_remote), true);
  // The user name only: neither the password nor its digest is ever written to a file.
  if (!fUserName.IsEmpty()) bag.SetString(VString(K::user_name), fUserName);
  if (fStructureOpeningMode != 0) bag.SetLong(VString(K::structure_opening_mode), fStructureOpeningMode);
  if (!fReopenDesignWindows) bag.SetBool(VString(K::reopen_design_windows), false);
  if (!fServerName.IsEmpty()) {
    bag.SetString(VString(K::server_database_name), fServerName);
    if (!fServerPath.IsEmpty()) bag.SetString(VString(K::server_path), fServerPath);
    if (!fCacheFolderName.IsEmpty()) bag.SetString(VString(K::cache_folder_name), fCacheFolderName);
    if (fOpenLoginDialog) bag.SetBool(VString(K::open_login_dialog), true);
    if (fClearCacheFolder) bag.SetBool(VString(K::clear_cache_folder), true);
  }
  if (fStructureFile.IsValid()) {
    if (fDataOpeningMode != 1) bag.SetLong(VString(K::data_opening_mode), fDataOpeningMode);
    if (fCreateStructureFile) bag.SetBool(VString(K::create_structure_file), true);
    if (fOpenTools) bag.SetBool(VString(K::open_tools), true);
    PutFile(bag, K::structure_file, fStructureFile);
    if (fCreateDataFile) bag.SetBool(VString(K::create_data_file), true);
    PutFile(bag, K::data_file, fDataFile);
    if (fSkipOnStartupMethod) bag.SetBool(VString(K::skip_onstartup_method), true);
    if (fStructureConversionMode != 0) bag.SetLong(VString(K::structure_conversion_mode), fStructureConversionMode);
    if (fDataConversionMode != 0) bag.SetLong(VString(K::data_conversion_mode), fDataConversionMode);
    PutFile(bag, K::definition_import_file, fDefinitionImportFile);
    PutFile(bag, K::resources_import_file, fResourcesImportFile);
    if (fAllowedToOpenOneVersionMoreRecentData)
      bag.SetBool(VString(K::allowed_to_open_one_version_more_recent_data), true);
    if (fOpenPrimaryKeyAssistant) bag.SetBool(VString(K::open_primary_key_assistant), true);
  }
}

VDatabaseStartupParameters* VDatabaseStartupParameters::CloneForRestart() const {
  if (fServerName.IsEmpty() && !fStructureFile.IsValid()) return nullptr;
  auto* clone = new VDatabaseStartupParameters;
  if (!fServerName.IsEmpty()) {
    clone->SetServerToConnect(fServerName, fServerPath, fServerAddress);
    clone->fCacheFolderName = fCacheFolderName;
  } else {
    clone->fStructureFile = fStructureFile;
    clone->fDataFile = fDataFile;
    clone->fStructureOpeningMode = fStructureOpeningMode;
  }
  clone->SetLoginUser(fUserName, fPassword, fPasswordDigest);
  return clone;
}

void VDatabaseStartupParameters::SetServerToConnect(const VString& name, const VString& path,
                                                    std::vector<uint8_t> address) {
  fServerName = name;
  fServerPath = path;
  fServerAddress = std::move(address);
}

void VDatabaseStartupParameters::SetLoginUser(const VString& user, const VString& password, const VString& digest) {
  fUserName = user;
  fPassword = password;
  fPasswordDigest = digest;
}

void VDatabaseStartupParameters::GetLoginUser(VString& user, VString& password, VString& digest) const {
  user = fUserName;
  password = fPassword;
  digest = fPasswordDigest;
}

bool VDatabaseStartupParameters::SetLoginUser(const VValueBag* bag) {
  if (!bag) return false;
  const VString user = Text(*bag, K::user_name), digest = Text(*bag, K::md5_password);
  if (user.IsEmpty() && digest.IsEmpty()) return false;
  SetLoginUser(user, Text(*bag, K::password), digest);
  return true;
}

VValueBag* VDatabaseStartupParameters::GetExtraBag() {
  if (!fExtraBag) fExtraBag = std::make_unique<VValueBag>();
  return fExtraBag.get();
}

}  // namespace q7
