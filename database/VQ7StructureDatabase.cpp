#include "database/VQ7StructureDatabase.h"

#include <algorithm>

#include "database/CPseudoResContainer.h"
#include "database/VQ7LocalizationManager.h"
#include "database/VQ7XLIFFLocalizationManager.h"
#include "database/catalogues/CatalogueErrors.h"
#include "database/resources/ResourceResults.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/DBQ7BagKeys.h"

namespace q7 {

using namespace vkit;
namespace Keys = DBQ7BagKeys;

namespace {
constexpr OsType kDBPR = FourCC("DBPR");
constexpr OsType kCCQ7 = FourCC("CCQ7");
constexpr OsType kCCHE = FourCC("CCHE");
}  // namespace

VQ7StructureDatabase::VQ7StructureDatabase(EDatabaseKind kind, const VString& structureName,
                                           CPseudoResContainer* container, CDBQ7Base* base, bool remote)
    : fKind(kind), fStructureName(structureName), fContainer(container), fBase(base), fRemote(remote) {
  if (kind == EDatabaseKind::Dialogs) fParam = VQ7ParamRecord::MakeEmpty();
}

VQ7StructureDatabase::~VQ7StructureDatabase() = default;

// ---- VQ7Database

void VQ7StructureDatabase::GetName(VString& outName, bool withoutExtension) const {
  outName = fStructureName;
  if (withoutExtension) _RemoveStructureExtension(outName);
}

bool VQ7StructureDatabase::LocalizeStrSharpCode(sWORD list, sWORD item, VString& outText) const {
  if (fLocalization && fLocalization->LocalizeStrSharpCode(list, item, outText)) return true;
  outText.Clear();
  return false;
}

VQ7Database* VQ7StructureDatabase::GetHostDatabase_application() {
  VQ7StructureDatabase* db = this;
  while (db->fHost) db = db->fHost;
  return db;
}

sLONG VQ7StructureDatabase::GetMethodIDFromName(const VString& name) const {
  return fMethods ? fMethods->GetMethodIDFromName(name) : -1;
}

bool VQ7StructureDatabase::GetStructureFolder(VFilePath& outFolder) const {
  outFolder.Clear();
  if (fRemote || !fStructureFile.IsFile()) return false;
  return fStructureFile.GetParent(outFolder);
}

void VQ7StructureDatabase::MethodsChanged() {
  InvalidateCompiledCode();
  _MethodsMayHaveMoved();
}

const VQ7StructureDatabase* VQ7StructureDatabase::_Top() const {
  const VQ7StructureDatabase* db = this;
  while (db->fHost) db = db->fHost;
  return db;
}

void VQ7StructureDatabase::SetLocalizationManager(VQ7LocalizationManager* manager) { fLocalization.Set(manager); }

// ---- parameters record

bool VQ7StructureDatabase::_Init_Param() {
  const bool check = fKind != EDatabaseKind::Library;
  if (!LoadPRQ7(fContainer, fParam, check)) return false;
  if (fKind == EDatabaseKind::Component || fKind == EDatabaseKind::Library) {
    const sLONG version = fParam.GetVersion();
    if (!fParam.IsSound() || version < 17 || version > 23) {
      ThrowError(VE_DB_PARAMETERS_DAMAGED, VString("PRQ7"));
      return false;
    }
  }
  return true;
}

void VQ7StructureDatabase::ReloadParam() {
  if (!fStructureWritable || !fContainer) return;
  VQ7ParamRecord reloaded;
  StErrorContextInstaller quiet(false);  // the reloaded record stays whatever the check says
  LoadPRQ7(fContainer, reloaded, true);
  if (!reloaded.GetBytes().empty()) fParam = std::move(reloaded);
}

VQ7ParamRecord* VQ7StructureDatabase::BeginEditParam() {
  if (fRemote || fEditingParam) return nullptr;
  ReloadParam();
  fEditingParam = true;
  fParamBeforeEdit = fParam;
  return &fParam;
}

bool VQ7StructureDatabase::EndEditParam(bool write) {
  if (!fEditingParam) return false;
  fEditingParam = false;
  // An edit ended without writing leaves nothing behind: readers of the record in memory
  // must not see changes the structure does not hold.
  if (!write) fParam = std::move(fParamBeforeEdit);
  return !write || WritePRQ7(fContainer, fParam);
}

bool VQ7StructureDatabase::SetParamVersion(sLONG version) {
  VQ7ParamRecord* record = BeginEditParam();
  if (!record) return false;
  record->SetVersion(version);
  return EndEditParam(true);
}

sLONG VQ7StructureDatabase::GetTriggerMethodID(sLONG tableNumber) const { return fParam.GetTriggerMethodID(tableNumber); }

// ---- catalogues

bool VQ7StructureDatabase::_Init_MethodList() {
  fMethods = VMethodList::LoadProjectMethodList(this, fContainer, 0);
  _MethodsMayHaveMoved();
  return fMethods != nullptr;
}

bool VQ7StructureDatabase::_Init_FormLists() {
  // A catalogue the record names but the structure lacks leaves that list empty; one that
  // is there but damaged fails the step.
  auto load = [&](sLONG id, std::unique_ptr<VFormList>& into) {
    if (id == 0 || !fContainer || !fContainer->FindID(VFormList::kType, id)) return true;
    into = VFormList::LoadFormList(this, fContainer, nullptr, id);
    return into != nullptr;
  };
  fTableForms.clear();  // a table that is gone keeps no list
  if (!load(sLONG(fParam.GetProjectFormListID()), fProjectForms)) return false;
  for (sLONG t = 1; t <= fParam.GetTableCount(); ++t) {
    std::unique_ptr<VFormList> list;
    if (!load(sLONG(fParam.GetTableFormListID(t)), list)) return false;
    if (list) fTableForms[sWORD(t)] = std::move(list);
  }
  return true;
}

bool VQ7StructureDatabase::_Init_DatabaseMethods() {
  fDatabaseMethods.clear();
  if (!fContainer) return true;
  std::vector<uint8_t> bytes;
  const sWORD err = fContainer->GetResBytes(kDBPR, 0, bytes);
  if (err == kRes_NotFound) return true;
  if (err != kRes_OK) return false;
  fDatabaseMethods.resize(bytes.size() / 4);
  if (!fDatabaseMethods.empty()) memcpy(fDatabaseMethods.data(), bytes.data(), fDatabaseMethods.size() * 4);
  return true;
}

sLONG VQ7StructureDatabase::GetDatabaseMethodID(sWORD index) const {
  if (index < 1 || index > 16 || size_t(index) > fDatabaseMethods.size()) return 0;
  return fDatabaseMethods[size_t(index) - 1];
}

sWORD VQ7StructureDatabase::GetDatabaseMethodIndex(sLONG methodID) const {
  for (size_t i = 0; i < fDatabaseMethods.size() && i < 16; ++i)
    if (fDatabaseMethods[i] == methodID && methodID != 0) return sWORD(i + 1);
  return 0;
}

bool VQ7StructureDatabase::SetDatabaseMethodID(sWORD index, sLONG methodID) {
  if (index < 1 || index > 16 || !fContainer) return false;
  std::vector<sLONG> methods = fDatabaseMethods;
  if (methods.size() < size_t(index)) methods.resize(size_t(index), 0);
  methods[size_t(index) - 1] = methodID;
  if (fContainer->AddResData(kDBPR, 0, methods.data(), VSize(methods.size() * 4)) != kRes_OK) return false;
  fDatabaseMethods = std::move(methods);
  MethodsChanged();
  return true;
}

// ---- host and components

void VQ7StructureDatabase::AddComponent(VQ7StructureDatabase* component) {
  if (!component || component == this || std::count(fComponents.begin(), fComponents.end(), component)) return;
  fComponents.push_back(component);
  component->fHost = this;
  _MethodsMayHaveMoved();
}

void VQ7StructureDatabase::ForgetComponents() {
  for (VQ7StructureDatabase* c : fComponents) c->fHost = nullptr;
  fComponents.clear();
  _MethodsMayHaveMoved();
}

VQ7StructureDatabase* VQ7StructureDatabase::GetNthComponent(sLONG n) const {
  return n >= 1 && size_t(n) <= fComponents.size() ? fComponents[size_t(n) - 1] : nullptr;
}

VQ7StructureDatabase* VQ7StructureDatabase::GetComponent(const VString& name) const {
  for (VQ7StructureDatabase* c : fComponents) {
    VString own;
    c->GetName(own, false);
    if (own.CompareToString(name, false) == 0) return c;
  }
  return nullptr;
}

VQ7Database* VQ7StructureDatabase::GetDatabaseFromID(const VString& id) {
  if (id.IsEmpty()) return GetApplicationDatabase();
  if (id.CompareToString(VString("/dialQ7"), false) == 0) return GetDialogsDatabase();
  auto* application = dynamic_cast<VQ7StructureDatabase*>(GetApplicationDatabase());
  return application ? application->GetComponent(id) : nullptr;
}

// ---- methods

void VQ7StructureDatabase::SetProjectMethodList(std::unique_ptr<VMethodList> list) {
  fMethods = std::move(list);
  _MethodsMayHaveMoved();
}

VRefPtr<VMethodInfo> VQ7StructureDatabase::RetainMethodInfo(sLONG id) const {
  return fMethods ? fMethods->RetainMethodInfo(id) : VRefPtr<VMethodInfo>();
}

VRefPtr<VMethodInfo> VQ7StructureDatabase::RetainMethodInfo(const VString& name) const {
  return fMethods ? fMethods->RetainMethodInfo(name) : VRefPtr<VMethodInfo>();
}

bool VQ7StructureDatabase::GetMethodNameFromId(sLONG id, VString& outName) const {
  return fMethods && fMethods->GetMethodName(id, outName);
}

VRefPtr<VMethodInfo> VQ7StructureDatabase::RetainExportedMethodInfo(const VString& name) const {
  VRefPtr<VMethodInfo> info = RetainMethodInfo(name);
  return info && info->GetRecord().IsShared() ? info : VRefPtr<VMethodInfo>();
}

VRefPtr<VMethodInfo> VQ7StructureDatabase::RetainComponentExportedMethodInfo(const VString& name) const {
  for (VQ7StructureDatabase* c : fComponents)
    if (VRefPtr<VMethodInfo> info = c->RetainExportedMethodInfo(name)) return info;
  return {};
}

VRefPtr<VMethodInfo> VQ7StructureDatabase::RetainRunnableMethodInfo(const VString& name) const {
  if (VRefPtr<VMethodInfo> own = RetainMethodInfo(name)) return own;
  if (fKind == EDatabaseKind::Component && fHost) {
    if (VRefPtr<VMethodInfo> host = fHost->RetainExportedMethodInfo(name)) return host;
    return fHost->RetainComponentExportedMethodInfo(name);
  }
  return RetainComponentExportedMethodInfo(name);
}

bool VQ7StructureDatabase::HasAtLeastOneExportedMethod() const { return fMethods && fMethods->HasAtLeastOneExportedMethod(); }

bool VQ7StructureDatabase::HasAtLeastOneExportedComponentMethod() const {
  return std::any_of(fComponents.begin(), fComponents.end(),
                     [](const VQ7StructureDatabase* c) { return c->HasAtLeastOneExportedMethod(); });
}

bool VQ7StructureDatabase::HasAtLeastOneRunnableMethod() const {
  if (fMethods && fMethods->Count() > 0) return true;
  if (fKind == EDatabaseKind::Component && fHost)
    return fHost->HasAtLeastOneExportedMethod() || fHost->HasAtLeastOneExportedComponentMethod();
  return HasAtLeastOneExportedComponentMethod();
}

// ---- forms

VFormList* VQ7StructureDatabase::GetTableFormList(sWORD table) const {
  if (table == 0) return fProjectForms.get();
  auto it = fTableForms.find(table);
  return it == fTableForms.end() ? nullptr : it->second.get();
}

void VQ7StructureDatabase::SetTableFormList(sWORD table, std::unique_ptr<VFormList> list) {
  if (table == 0) fProjectForms = std::move(list);
  else fTableForms[table] = std::move(list);
}

sLONG VQ7StructureDatabase::GetFormIDFromName(sWORD table, const VString& name) const {
  VFormList* list = GetTableFormList(table);
  return list ? list->GetFormIDFromName(name) : 0;
}

VRefPtr<VFormInfo> VQ7StructureDatabase::RetainFormInfo(sWORD table, sLONG formID) const {
  VFormList* list = GetTableFormList(table);
  return list ? list->RetainFormInfo(formID) : VRefPtr<VFormInfo>();
}

VRefPtr<VFormInfo> VQ7StructureDatabase::RetainFormInfo(sWORD table, const VString& name) const {
  VFormList* list = GetTableFormList(table);
  return list ? list->RetainFormInfo(name) : VRefPtr<VFormInfo>();
}

VRefPtr<VFormInfo> VQ7StructureDatabase::RetainExportedProjectFormInfo(const VString& name) const {
  VRefPtr<VFormInfo> info = RetainFormInfo(0, name);
  return info && info->GetRecord().bytes[223] ? info : VRefPtr<VFormInfo>();
}

VRefPtr<VFormInfo> VQ7StructureDatabase::RetainComponentExportedProjectFormInfo(const VString& name) const {
  for (VQ7StructureDatabase* c : fComponents)
    if (VRefPtr<VFormInfo> info = c->RetainExportedProjectFormInfo(name)) return info;
  return {};
}

VRefPtr<VFormInfo> VQ7StructureDatabase::RetainRunnableProjectFormInfo(const VString& name) const {
  if (VRefPtr<VFormInfo> own = RetainFormInfo(0, name)) return own;
  if (fKind == EDatabaseKind::Component && fHost) {
    if (VRefPtr<VFormInfo> host = fHost->RetainExportedProjectFormInfo(name)) return host;
    return fHost->RetainComponentExportedProjectFormInfo(name);
  }
  return RetainComponentExportedProjectFormInfo(name);
}

// ---- stored properties

VValueBag* VQ7StructureDatabase::RetainExtraProperties() const { return fBase ? fBase->RetainExtraProperties() : nullptr; }

VValueBag* VQ7StructureDatabase::CopyExtraProperties() const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  return bag ? bag->Clone() : new VValueBag;
}

void VQ7StructureDatabase::SetExtraProperties(const VValueBag* bag) {
  if (bag && fBase) fBase->SetExtraProperties(bag);
}

VValueBag* VQ7StructureDatabase::RetainDataFileExtraProperties() const {
  return fBase ? fBase->RetainDataExtraProperties() : nullptr;
}

VValueBag* VQ7StructureDatabase::CopyDataFileExtraProperties() const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainDataFileExtraProperties());
  return bag ? bag->Clone() : new VValueBag;
}

void VQ7StructureDatabase::SetDataFileExtraProperties(const VValueBag* bag) {
  if (bag && fBase) fBase->SetDataExtraProperties(bag);
}

bool VQ7StructureDatabase::ContainsValidSourceCode() const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  return Keys::source_code_available.Get(bag.Get());
}

namespace {
uLONG Stamp(const DBQ7BagKeys::LongKey& key, const VValueBag* bag) { return uLONG(key.Get(bag)); }
}  // namespace

bool VQ7StructureDatabase::ContainsValidCompiledCode(ECompiledCodeArch arch) const {
  if (arch != kCodeArch_32 && arch != kCodeArch_64) return false;
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  const uLONG compiled = Stamp(arch == kCodeArch_32 ? Keys::intel_code_stamp : Keys::intel64_code_stamp, bag.Get());
  return compiled != 0 && compiled == Stamp(Keys::source_code_stamp, bag.Get());
}

void VQ7StructureDatabase::SetCompiledCodeStamps(uLONG stamp, bool arch32, bool arch64) {
  VRefPtr<VValueBag> bag = AdoptRef(CopyExtraProperties());
  if (arch32) Keys::intel_code_stamp.Set(bag.Get(), sLONG(stamp));
  if (arch64) Keys::intel64_code_stamp.Set(bag.Get(), sLONG(stamp));
  SetExtraProperties(bag.Get());
}

uLONG VQ7StructureDatabase::GetSourceCodeStamp() const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  return Stamp(Keys::source_code_stamp, bag.Get());
}

void VQ7StructureDatabase::InvalidateCompiledCode() {
  if (!fBase) return;
  VRefPtr<VValueBag> bag = AdoptRef(CopyExtraProperties());
  uLONG stamp = Stamp(Keys::source_code_stamp, bag.Get()) + 1;
  if (stamp == 0) stamp = 1;  // never 0 after an invalidation
  Keys::source_code_stamp.Set(bag.Get(), sLONG(stamp));
  SetExtraProperties(bag.Get());
}

int VQ7StructureDatabase::GetDatabaseTypeFromBag(const VValueBag* bag, ECompilerLastOpeningMode* outMode) {
  const bool source = Keys::source_code_available.Get(bag);
  const uLONG compiled = Stamp(Keys::intel64_code_stamp, bag);
  const bool valid = compiled != 0 && compiled == Stamp(Keys::source_code_stamp, bag);
  int type;
  ECompilerLastOpeningMode mode;
  if (!source) {
    type = 1;
    mode = kLastOpening_Compiled;
  } else if (valid) {
    type = 2;
    mode = ECompilerLastOpeningMode(Keys::last_opening_mode.Get(bag));
  } else {
    type = 0;
    mode = kLastOpening_Interpreted;
  }
  if (outMode) *outMode = mode;
  return type;
}

int VQ7StructureDatabase::GetType(ECompilerLastOpeningMode* outMode) const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  return GetDatabaseTypeFromBag(bag.Get(), outMode);
}

void VQ7StructureDatabase::SetLastOpeningMode(ECompilerLastOpeningMode mode) {
  VRefPtr<VValueBag> bag = AdoptRef(CopyExtraProperties());
  if (Keys::last_opening_mode.Get(bag.Get()) == mode && bag->AttributeExists(VString("last_opening_mode"))) return;
  Keys::last_opening_mode.Set(bag.Get(), mode);
  SetExtraProperties(bag.Get());
}

void VQ7StructureDatabase::SetStructJournalFlagEnabled(bool enabled) {
  VRefPtr<VValueBag> bag = AdoptRef(CopyExtraProperties());
  const VString name("journal_file");
  VRefPtr<VValueBag> element = AdoptRef(bag->RetainUniqueElement(name));
  if (!element) element = AdoptRef(new VValueBag);
  element->SetBool(VString("journal_file_enabled"), enabled);
  bag->ReplaceElement(name, element.Get());
  SetExtraProperties(bag.Get());
}

bool VQ7StructureDatabase::GetStructJournalFlagEnabled() const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  const VValueBag* element = bag ? bag->GetUniqueElement(VString("journal_file")) : nullptr;
  bool enabled = false;
  if (element) element->GetBool(VString("journal_file_enabled"), enabled);
  return enabled;
}

bool VQ7StructureDatabase::IsStructureFileOpener() const {
  VRefPtr<VValueBag> bag = AdoptRef(RetainExtraProperties());
  return Keys::structure_opener.Get(bag.Get());
}

// ---- deletion

bool VQ7StructureDatabase::_DeleteCCQ7(sLONG methodID) {
  if (methodID == 0) return true;
  if (!fContainer) return false;
  const sWORD err = fContainer->RemoveResource(kCCQ7, methodID);
  fContainer->RemoveResource(kCCHE, methodID);
  return err == kRes_OK || err == kRes_NotFound;
}

bool VQ7StructureDatabase::DeleteProjectMethod(sLONG methodID) {
  if (!fMethods || !fMethods->RetainMethodInfo(methodID)) return false;
  if (!fMethods->Remove(methodID)) return false;
  return _DeleteCCQ7(methodID);
}

bool VQ7StructureDatabase::DeleteForm(sWORD table, sLONG formID) {
  VFormList* list = GetTableFormList(table);
  VRefPtr<VFormInfo> info = list ? list->RetainFormInfo(formID) : VRefPtr<VFormInfo>();
  if (!info) return false;
  const sLONG method = info->GetMethodID();
  if (!list->Remove(formID) || !fContainer) return true;
  const std::pair<OsType, sLONG> resources[] = {{FourCC("FOQ7"), formID}, {FourCC("LAYc"), formID}, {kCCQ7, method},
                                                {FourCC("FOHE"), formID}, {kCCHE, method},          {FourCC("PSQ7"), formID}};
  sWORD kept = kRes_OK;
  for (const auto& [type, id] : resources) {
    if ((type == kCCQ7 || type == kCCHE) && id <= 0) continue;
    const sWORD err = fContainer->RemoveResource(type, id);
    if (err != kRes_OK && err != kRes_NotFound && kept == kRes_OK) kept = err;
  }
  if (kept != kRes_OK) ThrowError(MAKE_VERROR(FourCC("Q7RT"), kept), VString("44"));
  return true;
}

// ---- files

VString EncodeFileNamePart(const VString& name) {
  VString out;
  bool dotsOnly = !name.IsEmpty();
  for (VIndex i = 0; i < name.GetLength(); ++i) dotsOnly = dotsOnly && name.GetUniChar(i + 1) == '.';
  for (VIndex i = 0; i < name.GetLength(); ++i) {
    const UniChar c = name.GetUniChar(i + 1);
    if (c < 0x20 || c == '/' || c == '\\' || c == ':' || c == '%' || (dotsOnly && c == '.')) {
      char hex[4];
      snprintf(hex, sizeof hex, "%%%02X", unsigned(c & 0xFF));
      out.AppendCString(hex);
    } else {
      out.AppendUniChar(c);
    }
  }
  return out;
}

VFilePath VQ7StructureDatabase::GetUserGeometryFileForForm(const VFilePath& userPreferencesFolder,
                                                           const VString* tableName, const VString& formName) const {
  if (!userPreferencesFolder.IsFolder()) return VFilePath();
  VString relative = tableName ? VString("[tableForm]") : VString("[projectForm]");
  if (tableName) relative.AppendString(EncodeFileNamePart(*tableName));
  relative.AppendCString("/");
  relative.AppendString(EncodeFileNamePart(formName));
  relative.AppendCString(".json");
  return VFilePath(userPreferencesFolder, relative, FPS_POSIX);
}

void VQ7StructureDatabase::_RemoveStructureExtension(VString& name) {
  for (const char* ext : {".Q7B", ".Q7C"}) {
    const VString suffix(ext);
    if (name.GetLength() > suffix.GetLength() &&
        name.GetSubString(name.GetLength() - suffix.GetLength() + 1, suffix.GetLength()).CompareToString(suffix, false) == 0) {
      name.Truncate(name.GetLength() - suffix.GetLength());
      return;
    }
  }
}

bool VQ7StructureDatabase::_Init_FileSystems(const VFilePath& resourcesFolder, const VFilePath& dataFile) {
  if (resourcesFolder.IsFolder()) fFileSystems[VString("RESOURCES")] = resourcesFolder;
  VFilePath dataFolder;
  if (dataFile.IsFile() && dataFile.GetParent(dataFolder)) fFileSystems[VString("DATA")] = dataFolder;
  return true;
}

VFilePath VQ7StructureDatabase::GetFileSystemRoot(const VString& name) const {
  auto it = fFileSystems.find(name);
  return it == fFileSystems.end() ? VFilePath() : it->second;
}

// ---- signal mailboxes

void VQ7StructureDatabase::CreateSignalMail(const VString& name) {
  if (!fMailboxes.count(name)) fMailboxes.emplace(name, std::make_unique<SignalMail>());
}

VQ7StructureDatabase::SignalMail* VQ7StructureDatabase::GetSignalMail(const VString& name) const {
  auto it = fMailboxes.find(name);
  return it == fMailboxes.end() ? nullptr : it->second.get();
}

void VQ7StructureDatabase::PostSignalMail(VValueBag* bag) {
  if (!bag) return;
  VString kind;
  bag->GetString(VString("kind"), kind);
  if (SignalMail* mailbox = GetSignalMail(kind)) mailbox->Fire(this, VRefPtr<VValueBag>(bag));
}

// ---- project-method patches

void VQ7StructureDatabase::RegisterProjectMethodPatch(const VString& name, ProjectMethodPatch function) {
  if (function) fPatches[name] = function;
  else fPatches.erase(name);
}

VQ7StructureDatabase::ProjectMethodPatch VQ7StructureDatabase::GetProjectMethodPatch(const VString& name) const {
  auto it = fPatches.find(name);
  return it == fPatches.end() ? nullptr : it->second;
}

// ---- localization

bool VQ7StructureDatabase::SetLocalizationLanguage(DialectCode dialect) {
  auto* manager = dynamic_cast<VQ7XLIFFLocalizationManager*>(fLocalization.Get());
  return manager && manager->SetDialect(dialect);
}

void VQ7StructureDatabase::_LoadCommonLocalizationFile(VQ7LocalizationManager* manager, DialectCode dialect,
                                                       const VFilePath& applicationLocalization,
                                                       const VFilePath& databaseResources) const {
  auto* xliff = dynamic_cast<VQ7XLIFFLocalizationManager*>(manager);
  if (!xliff || !applicationLocalization.IsFolder()) return;
  const VFolder folder(applicationLocalization);
  if (!folder.Exists()) return;
  std::vector<VRefPtr<VFolder>> languages;
  VLocalizationManager::GetLocalizationFoldersWithDialect(dialect, folder, languages, false);
  DialectCode language = dialect;
  if (languages.empty() && databaseResources.IsFolder()) {
    const VFolder resources(databaseResources);
    VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&resources, VQ7XLIFFLocalizationManager::kNoDialect, &language);
    VLocalizationManager::GetLocalizationFoldersWithDialect(language, folder, languages, false);
  }
  if (languages.empty()) {
    language = DC_ENGLISH_US;
    VLocalizationManager::GetLocalizationFoldersWithDialect(language, folder, languages, false);
  }
  VString iso, rfc;
  VIntlMgr::GetISOLanguageName(language, iso);
  VIntlMgr::GetRFC3066BisLanguageCodeWithDialectCode(language, rfc, '-');
  for (auto& languageFolder : languages) {
    for (const VString& code : {iso, rfc}) {
      if (code.IsEmpty()) continue;
      VFile file(*languageFolder, VString("Common") + code + VString(".xlf"));
      if (file.Exists()) {
        xliff->LoadFile(file);
        break;
      }
    }
  }
}

DialectCode VQ7StructureDatabase::GetDefaultDialectCode() const {
  auto* manager = dynamic_cast<VQ7XLIFFLocalizationManager*>(fLocalization.Get());
  return manager ? manager->GetPrimaryDialect() : VQ7XLIFFLocalizationManager::kNoDialect;
}

}  // namespace q7
