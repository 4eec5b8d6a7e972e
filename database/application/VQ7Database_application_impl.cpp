#include "database/application/VQ7Database_application_impl.h"

#include "database/application/Login.h"

#include "app/VQ7RestartRequest.h"
#include "app/settings/IQ7ShellDatabase.h"
#include "data/TableProxies.h"
#include "database/CPseudoResManager.h"
#include "database/VDBSettingsDelegate.h"
#include "database/VQ7XLIFFLocalizationManager.h"
#include "database/application/ApplicationErrors.h"
#include "database/application/NewStructure.h"
#include "database/application/VQ7Database_component.h"
#include "database/catalogues/CatalogueErrors.h"
#include "database/catalogues/VFormList.h"
#include "database/catalogues/VMethodList.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/security/VSecurityManager.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7Errors.h"

namespace q7 {

using namespace vkit;

namespace {

// The first of base, base_1, base_2... that is free, as a legacy catalogue name holds it
// (at most 31 characters).
template <typename IsFree>
VString FirstFreeName(const VString& base, IsFree&& isFree) {
  constexpr VIndex kMaxName = 31;
  for (sLONG n = 0;; ++n) {
    VString suffix = n == 0 ? VString() : VString(("_" + std::to_string(n)).c_str());
    VString name = base;
    name.Truncate(kMaxName - suffix.GetLength());
    name.AppendString(suffix);
    if (isFree(name)) return name;
  }
}

}  // namespace

VString VQ7Database_application_impl::ComputeDatabaseName(const VFilePath& structureFile) {
  static const VString kPackageSuffix(".q7base");
  VFilePath folder;
  VString folderName, name;
  if (structureFile.GetParent(folder) && folder.GetName(folderName) &&
      folderName.GetLength() > kPackageSuffix.GetLength() && folderName.EndsWith(kPackageSuffix, false)) {
    folderName.Truncate(folderName.GetLength() - kPackageSuffix.GetLength());
    return folderName;
  }
  structureFile.GetFileName(name, true);
  return name;
}

VQ7Database_application_impl::VQ7Database_application_impl(VDatabaseStartupParameters* params, bool converted)
    : VQ7LanguageDatabase(EDatabaseKind::Application, ComputeDatabaseName(params->fStructureFile), nullptr, nullptr),
      fParams(params),
      fConverted(converted) {}

vkit::VRefPtr<VQ7Database_application_impl> VQ7Database_application_impl::Open(VDatabaseStartupParameters* params,
                                                                                  bool converted) {
  if (!params || params->IsRemote() || !params->fStructureFile.IsFile()) {
    ThrowError(VE_DB_CANNOT_OPEN_DATABASE, VString("no structure file"));
    return {};
  }
  if (GetApplicationDatabase()) {
    ThrowError(VE_DB_CANNOT_OPEN_DATABASE, VString("a database is already open"));
    return {};
  }
  vkit::VRefPtr<VQ7Database_application_impl> db = vkit::AdoptRef(new VQ7Database_application_impl(params, converted));
  db->fOpenStatus = kOpenStatus_Opening;
  SetApplicationDatabase(db.Get());
  if (!db->_Open()) {
    // The destructor unwinds what the steps opened and forgets the published database.
    db.Clear();
    return {};
  }
  db->fOpenStatus = kOpenStatus_Open;
  return db;
}

bool VQ7Database_application_impl::_Open() {
  fManager = AdoptRef(CDBQ7Manager::RetainManager());
  bool ok = _OpenDBQ7_locally();
  ok = ok && _Init_Param();
  ok = ok && _Init_Settings();
  ok = ok && _Init_UserPrefs();
  ok = ok && _Init_SecurityManager();
  if (ok) _Init_Localization_Manager();
  ok = ok && _CheckStructureVersion();
  ok = ok && _Init_Login();
  ok = ok && _Init_CritHandles();
  ok = ok && _Init_MethodList_WithOrphans();
  ok = ok && _Init_FormLists_WithNewList();
  ok = ok && _Init_DatabaseMethods();
  if (ok) _CheckDatabaseName();
  ok = ok && _Init_DatabaseCache();
  if (ok) {
    fErreure = OpenDatafile();
    ok = fErreure == kDataFile_Open && _Init_UserDataSettings();
  }
  ok = ok && _Init_LanguageRuntime();
  ok = ok && _Init_Components();
  if (ok) {
    if (fSecurity) fSecurity->UpdateVersion(nullptr);
    _Install();
    // The settings apply now and whenever a layer tells that it changed.
    _Signaled_SettingsHaveChanged();
    _ConnectSettingsSignals();
    return true;
  }
  // Nothing explains the failure (a cancelled choice or a restart asked explains itself).
  VErrorContext* errors = VErrorTaskContext::GetCurrent()->GetLastContext();
  if (errors->IsEmpty() && fErreure != kDataFile_Cancelled && !RetainRestartRequest()) {
    VString name;
    GetName(name, false);
    VErrorBase* error = new VErrorBase(VE_DB_CANNOT_OPEN_DATABASE);
    error->SetParameter(VString("database_name"), name);
    PushErrorAndRelease(error);
  }
  return false;
}

bool VQ7Database_application_impl::_OpenDBQ7_locally() {
  const VFilePath& structure = fParams->fStructureFile;
  const std::string path = structure.GetNativeUTF8();
  VError err = VE_OK;
  bool readOnly = false;
  if (!VFile(structure).Exists()) {
    if (!fParams->fCreateStructureFile) {
      ThrowError(VE_DB_NO_STRUCTURE_FILE, structure.GetPath());
      return false;
    }
    fBase = AdoptRef(fManager->CreateBase(path, 0, nullptr, &err));
    if (!fBase) return false;
  } else {
    {
      StErrorContextInstaller filtered(VE_DBQ7_FILE_IN_USE, VE_DBQ7_CANNOT_OPEN_STRUCTURE);
      fBase = AdoptRef(fManager->OpenBase(path, 32 | 2, &err));
    }
    if (!fBase) {
      fBase = AdoptRef(fManager->OpenBase(path, 2, &err));
      readOnly = true;
    }
    if (!fBase) return false;
  }
  SetStructureWritable(!readOnly);
  fStructureContainer = CPseudoResManager::Global().OpenDBQ7(path, fBase.Get(), readOnly);
  if (!fStructureContainer) return false;
  fContainer = fStructureContainer.get();
  CPseudoResManager& manager = CPseudoResManager::Global();
  manager.AddResFile(fContainer);
  manager.SetDBResFalse(fContainer);
  manager.SetCurFile(fContainer);
  if (!readOnly && fContainer->CountRes() <= 1 && !WriteNewStructureResources(fContainer)) return false;
  if (readOnly) {
    // A read-only structure opens only when its settings allow it: there is nobody to ask.
    VValueBagPtr settings = AdoptRef(new VValueBag());
    VDBSettingsDelegate::ReadPreferences(fContainer, *settings);
    if (!AllowsReadOnlyStructure(*settings)) {
      ThrowError(VE_DB_STRUCTURE_READ_ONLY, structure.GetPath());
      return false;
    }
  }
  SetStructureFile(structure);
  return true;
}

bool VQ7Database_application_impl::_Init_SecurityManager() {
  fSecurity = AdoptRef(new VSecurityManager(fContainer));
  return fSecurity->BaseOpened();
}

bool VQ7Database_application_impl::_Init_Localization_Manager() {
  VFilePath resources;
  if (!GetStructureFolder(resources)) return false;
  resources.ToSubFolder(VString("Resources"));
  VFolder folder(resources);
  // A structure without a resources folder has nothing to localize: not an error.
  StErrorContextInstaller quiet(false, true);
  DialectCode dialect = DC_ENGLISH_US;
  VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&folder, DialectCode(-2), &dialect);
  VRefPtr<VQ7XLIFFLocalizationManager> manager = AdoptRef(VQ7XLIFFLocalizationManager::Create(dialect, folder));
  if (manager) SetLocalizationManager(manager.Get());
  return bool(manager);
}

bool VQ7Database_application_impl::_CheckStructureVersion() {
  const sLONG version = GetParam().GetVersion() & ~sLONG(1);
  if (version == kCurrentStructureVersion) return true;
  // Structures of the previous versions are converted by the conversion tools, which
  // are not part of this program yet.
  ThrowError(VE_DB_STRUCTURE_VERSION, fStructureFile.GetPath());
  return false;
}

bool VQ7Database_application_impl::_Init_Login() {
  if (fSecurity->IsFreeAccess()) {
    fToken = fSecurity->RetainToken(1, VString(), false);
    if (!fToken || !fSecurity->Login(fToken.Get(), VSecurityManager::eLoginSheme_Application, true)) {
      fToken.Clear();
      ThrowError(VE_DB_LOGIN_REFUSED, fStructureFile.GetPath());
      return false;
    }
    return true;
  }
  // With passwords, the user and password come from the start-up parameters (or the
  // database's default user); the login dialog belongs to the window layer, so none is
  // shown: a refused or missing login stops the open with the login's code.
  LoginRequest request;
  fParams->GetLoginUser(request.fUser, request.fPassword, request.fDigest);
  request.fOpenLoginDialog = fParams->fOpenLoginDialog;
  request.fDefaultUser = fSecurity->GetDefaultUser();
  const sWORD result = TakePass(*fSecurity, request, LoginDialog(), &fToken);
  if (result != kLoginAccepted) {
    fToken.Clear();
    ThrowError(VE_DB_LOGIN_REFUSED, fStructureFile.GetPath(),
               VString(result == kLoginCancelled ? "no login given and no login dialog to ask for one"
                                                 : "the user or the password was refused"));
    return false;
  }
  return true;
}

bool VQ7Database_application_impl::_Init_CritHandles() {
  if (!fBase) return false;
  fTables = std::make_unique<VDBQ7TableProxyList>();
  if (!fTables->Init(fBase.Get())) return false;
  fStructureStamp = fBase->GetStructureStamp();
  return _OrphanGoneTables([&](sWORD t) { return !fTables->GetCritHandle(t); });
}

bool VQ7Database_application_impl::_OrphanGoneTables(const std::function<bool(sWORD)>& gone) {
  const sWORD slots = fTables->GetLastTableNo();
  const sWORD count = GetParam().GetTableCount();
  auto orphaned = [&](sWORD t) {
    return (GetParam().GetTableFormListID(t) != 0 || GetParam().GetTriggerMethodID(t) != 0) && gone(t);
  };
  std::vector<sWORD> orphans;
  for (sWORD t = 1; t <= count; ++t)
    if (orphaned(t)) orphans.push_back(t);
  if ((count == slots && orphans.empty()) || !fStructureWritable) return true;
  StParamEdit edit(this);
  if (!edit.Get()) return false;
  VQ7ParamRecord& record = *edit.Get();
  if (slots > count && !record.GrowToTables(slots)) return false;
  // A table the engine no longer has hands its trigger and its forms to the orphans,
  // which the catalogue steps rescue under names of their own.
  for (const sWORD t : orphans) {
    if (const uLONG forms = record.GetTableFormListID(t)) fOrphanedFormListIDs.push_back(sLONG(forms));
    if (const sLONG trigger = record.GetTriggerMethodID(t)) fOrphanedTriggerIDs.push_back(trigger);
    record.SetTableFormListID(t, 0);
    record.SetTriggerMethodID(t, 0);
  }
  SetParamTableCount(record, slots);
  return edit.Flush(true);
}

bool VQ7Database_application_impl::_Init_MethodList_WithOrphans() {
  if (!_Init_MethodList()) {
    MethodsChanged();
    return false;
  }
  return _RescueOrphanedTriggers();
}

bool VQ7Database_application_impl::_RescueOrphanedTriggers() {
  VMethodList* methods = GetProjectMethodList();
  if (!methods) return fOrphanedTriggerIDs.empty();
  for (const sLONG id : fOrphanedTriggerIDs) {
    procrec record;
    record.SetName(FirstFreeName(VString("___Orphan___Trigger"),
                                 [&](const VString& name) { return methods->GetMethodIDFromName(name) == 0; }));
    record.SetID(id);
    if (!methods->AddMethodWithLegacyInfo(id, record)) return false;
  }
  fOrphanedTriggerIDs.clear();
  MethodsChanged();
  return true;
}

bool VQ7Database_application_impl::_Init_FormLists_WithNewList() {
  if (!fStructureWritable) return _Init_FormLists();
  bool write = false;
  StParamEdit edit(this);
  if (!edit.Get()) return false;
  VQ7ParamRecord& record = *edit.Get();
  std::unique_ptr<VFormList> project;
  if (record.GetProjectFormListID() == 0) {
    project = VFormList::CreateNewFormList(this, fContainer, nullptr);
    if (!project) return false;
    record.SetProjectFormListID(uLONG(project->GetResID()));
    write = true;
  } else {
    project = VFormList::LoadFormList(this, fContainer, nullptr, sLONG(record.GetProjectFormListID()));
    if (!project) return false;
  }
  // The forms of a table that is gone join the project forms as "___Orphan___<name>".
  for (const sLONG id : fOrphanedFormListIDs) {
    std::unique_ptr<VFormList> orphans = VFormList::LoadFormList(this, fContainer, nullptr, id);
    for (sLONG n = 1; orphans && n <= orphans->Count(); ++n) {
      VRefPtr<VFormInfo> info = orphans->RetainNthFormInfo(n);
      if (!info) continue;
      rform form = info->GetRecord();
      VString base("___Orphan___");
      base.AppendString(form.GetName());
      form.SetName(FirstFreeName(base, [&](const VString& name) { return project->GetFormIDFromName(name) == 0; }));
      if (!project->AddFormWithLegacyInfo(form.GetFormID(), form)) return false;
    }
    fContainer->RemoveResource(VFormList::kType, id);
  }
  fOrphanedFormListIDs.clear();
  // Every table has its form catalogue.
  for (sWORD t = fTables->GetNextTableNo(0); t != 0; t = fTables->GetNextTableNo(t)) {
    if (record.GetTableFormListID(t) != 0) continue;
    std::unique_ptr<VFormList> list = VFormList::CreateNewFormList(this, fContainer, fTables->GetCritHandle(t));
    if (!list) return false;
    record.SetTableFormListID(t, uLONG(list->GetResID()));
    write = true;
  }
  if (!edit.Flush(write)) return false;
  return _Init_FormLists();
}

void VQ7Database_application_impl::_Install() {
  SetApplicationTables(fTables.get());
  SetRunningShellDatabase(GetShellView());
  if (GetLocalizationManager()) VQ7LocalizationManager::SetApplicationManager(GetLocalizationManager());
  fInstalled = true;
}

void VQ7Database_application_impl::_Uninstall() {
  if (!fInstalled) return;
  if (VQ7LocalizationManager::GetApplicationManager() == GetLocalizationManager())
    VQ7LocalizationManager::SetApplicationManager(nullptr);
  if (GetRunningShellDatabase() == GetShellView()) SetRunningShellDatabase(nullptr);
  SetApplicationTables(nullptr);
  fInstalled = false;
}

VQ7Database_application_impl::~VQ7Database_application_impl() {
  // The closing order; every member may be missing after a failed open.
  _Uninstall();
  _DisconnectSettingsSignals();
  fUserDataSettings.Clear();
  fUserSettings.Clear();
  fStructureSettings.Clear();
  fUserPrefs.Clear();
  _UnloadComponents();
  _Close_LanguageRuntime();
  fTables.reset();
  if (fSecurity) {
    if (fToken) fSecurity->Logout();
    fToken.Clear();
    fSecurity->BaseClosed();
  }
  fSecurity.Clear();
  if (fStructureContainer) {
    CPseudoResManager::Global().RemoveFile(fStructureContainer.get());
    fStructureContainer->Close(true);
    fContainer = nullptr;
    fStructureContainer.reset();
  }
  fParams.Clear();
  if (fBase) {
    if (fBase->IsDataOpen()) fBase->CloseDataFile();
    fBase->Close();
  }
  fBase.Clear();
  if (GetApplicationDatabase() == this) SetApplicationDatabase(nullptr);
}

}  // namespace q7
