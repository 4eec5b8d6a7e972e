#include "database/VQ7XLIFFLocalizationManager.h"

#include "database/resources/VResourceChain.h"
#include "platform/bedrock/files/VFolderIterator.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

using namespace vkit;

namespace {

const VString kXLIFFPrefix(":xliff:");
const VString kObjectSeparator("#}[{@");

VString Trimmed(const VString& text) {
  VIndex from = 1, to = text.GetLength();
  while (from <= to && text.GetUniChar(from) == ' ') ++from;
  while (to >= from && text.GetUniChar(to) == ' ') --to;
  return text.GetSubString(from, to - from + 1);
}

// The names of the folder's own sub-folders, sorted.
std::vector<VString> SubFolderNames(const VFolder& folder) {
  std::vector<VString> names;
  for (VFolderIterator it(&folder); it.IsValid(); ++it) {
    VString name;
    it->GetName(name);
    names.push_back(name);
  }
  return names;
}

bool HasLprojFolder(const VFolder& folder) {
  for (const VString& name : SubFolderNames(folder))
    if (name.EndsWith(VString(".lproj"))) return true;
  return false;
}

// A language folder name ("fr", "fr-CA", "fr_CA") as a dialect.
bool DialectOfLanguageName(const VString& language, DialectCode& outDialect) {
  VString tag(language);
  for (VIndex i = 1; i <= tag.GetLength(); ++i)
    if (tag.GetUniChar(i) == '_') tag.SetUniChar(i, '-');
  return VIntlMgr::GetDialectCodeWithRFC3066BisLanguageCode(tag, outDialect);
}

}  // namespace

VQ7XLIFFLocalizationManager::VQ7XLIFFLocalizationManager(VLocalizationManager* manager, VResourceChain* chain,
                                                         DialectCode dialect, const VFolder* folder)
    : fManager(manager), fChain(chain), fDialect(dialect) {
  if (fChain) fChain->Retain();
  if (folder) fFolder = AdoptRef(new VFolder(folder->GetPath()));
}

VQ7XLIFFLocalizationManager::~VQ7XLIFFLocalizationManager() {
  if (fChain) fChain->Release();
}

VQ7XLIFFLocalizationManager* VQ7XLIFFLocalizationManager::Create(DialectCode dialect, const VFolder& folder) {
  auto manager = AdoptRef(new VLocalizationManager(dialect));
  if (manager->LoadDefaultLocalizationFolders(folder) == VE_FOLDER_NOT_FOUND) return nullptr;
  return new VQ7XLIFFLocalizationManager(manager.Get(), nullptr, dialect, &folder);
}

VQ7XLIFFLocalizationManager* VQ7XLIFFLocalizationManager::Create(VResourceChain* chain, DialectCode dialect,
                                                                 const VFolder* folder) {
  if (dialect == kNoDialect) return nullptr;
  auto manager = AdoptRef(new VLocalizationManager(dialect));
  if (folder) manager->LoadDefaultLocalizationFolders(*folder);  // a folder without languages loads nothing
  return new VQ7XLIFFLocalizationManager(manager.Get(), chain, dialect, folder);
}

VRefPtr<VLocalizationManager> VQ7XLIFFLocalizationManager::_Override() const {
  std::lock_guard lock(fOverrideMutex);
  return fOverride;
}

DialectCode VQ7XLIFFLocalizationManager::GetDialect() const {
  VRefPtr<VLocalizationManager> o = _Override();
  return o ? o->GetDialectCode() : fDialect;
}

bool VQ7XLIFFLocalizationManager::SetDialect(DialectCode dialect) {
  if (dialect == fDialect) {
    std::lock_guard lock(fOverrideMutex);
    fOverride.Clear();
    return true;
  }
  if (VRefPtr<VLocalizationManager> o = _Override(); o && o->GetDialectCode() == dialect) return true;
  if (!fFolder) return false;
  auto manager = AdoptRef(new VLocalizationManager(dialect));
  if (manager->LoadDefaultLocalizationFolders(*fFolder) != VE_OK) return false;
  std::lock_guard lock(fOverrideMutex);
  fOverride = manager;
  return true;
}

bool VQ7XLIFFLocalizationManager::UpdateIfNeeded() {
  VRefPtr<VLocalizationManager> o = _Override();
  const bool primary = fManager->UpdateIfNeeded();
  return o ? (o->UpdateIfNeeded() && primary) : primary;
}

bool VQ7XLIFFLocalizationManager::LoadFile(const VFile& file) { return fManager->LoadFile(file) == VE_OK; }

bool VQ7XLIFFLocalizationManager::LocalizeStringWithKey(const VString& key, VString& outText) const {
  if (VRefPtr<VLocalizationManager> o = _Override(); o && o->LocalizeStringWithKey(key, outText)) return true;
  return fManager->LocalizeStringWithKey(key, outText);
}

bool VQ7XLIFFLocalizationManager::LocalizeStrSharpCode(sLONG list, sLONG index, VString& outText) const {
  if (VRefPtr<VLocalizationManager> o = _Override(); o && o->LocalizeStrSharpCode(list, index, outText)) return true;
  if (fManager->LocalizeStrSharpCode(list, index, outText)) return true;
  if (!fChain || list < -32768 || list > 32767 || index < -32768 || index > 32767) return false;
  VString text;
  const bool found = fChain->GetIndString(text, sWORD(list), sWORD(index));
  outText = found ? text : VString();
  return found;
}

bool VQ7XLIFFLocalizationManager::LocalizeGroupOfStringsWithAStrSharpID(sLONG list, std::vector<VString>& outTexts) const {
  if (VRefPtr<VLocalizationManager> o = _Override(); o && o->LocalizeGroupOfStringsWithAStrSharpID(list, outTexts))
    return !outTexts.empty();
  if (fManager->LocalizeGroupOfStringsWithAStrSharpID(list, outTexts)) return !outTexts.empty();
  if (fChain && list >= -32768 && list <= 32767) fChain->GetStringList(sWORD(list), outTexts);
  return !outTexts.empty();
}

bool VQ7XLIFFLocalizationManager::GetOrderedStringsOfGroup(const VString& group, std::vector<VString>& outTexts) const {
  if (VRefPtr<VLocalizationManager> o = _Override(); o && o->GetOrderedStringsOfGroup(group, outTexts)) return true;
  return fManager->GetOrderedStringsOfGroup(group, outTexts);
}

bool VQ7XLIFFLocalizationManager::GetOrderedStringsOfGroup(sLONG list, std::vector<VString>& outTexts) const {
  outTexts.clear();
  VString text;
  for (sLONG i = 1; LocalizeStrSharpCode(list, i, text); ++i) outTexts.push_back(text);
  return !outTexts.empty();
}

sLONG VQ7XLIFFLocalizationManager::AnalyseStringAndReplaceVariables(const VString& text, const VariableReader* variables) {
  VString name;
  if (text.GetUniChar(1) == 0x25CA) name = text.GetSubString(2, text.GetLength() - 1);
  else if (text.GetLength() >= 2 && text.GetUniChar(1) == '<' && text.GetUniChar(2) == '>')
    name = text.GetSubString(3, text.GetLength() - 2);
  else return text.GetLong();
  return variables && *variables ? (*variables)(name) : 0;
}

bool VQ7XLIFFLocalizationManager::LocalizeString(const VString& text, const std::vector<VString>* objectPath,
                                                 const VariableReader* variables, VString& outText) const {
  // ":list,item" (the comma after the first character).
  const VIndex comma = text.FindUniChar(',');
  if (text.GetUniChar(1) == ':' && comma > 2) {
    const sLONG list = AnalyseStringAndReplaceVariables(Trimmed(text.GetSubString(2, comma - 2)), variables);
    const sLONG item = AnalyseStringAndReplaceVariables(Trimmed(text.GetSubString(comma + 1, text.GetLength() - comma)), variables);
    if (list != 0 && item > 0) {
      if (LocalizeStrSharpCode(list, item, outText)) return true;
      outText = text;
      return false;
    }
  }
  if (text.GetLength() > kXLIFFPrefix.GetLength() &&
      text.GetSubString(1, kXLIFFPrefix.GetLength()).CompareToString(kXLIFFPrefix, false) == 0) {
    if (LocalizeStringWithKey(text.GetSubString(kXLIFFPrefix.GetLength() + 1, text.GetLength()), outText)) return true;
    outText = text;
    return false;
  }
  if (objectPath && objectPath->size() >= 2 && !(*objectPath)[0].IsEmpty() && !(*objectPath)[1].IsEmpty()) {
    VString key = objectPath->size() >= 3 && !(*objectPath)[2].IsEmpty() ? (*objectPath)[2] : VString("[ProjectForm]");
    key.AppendString(kObjectSeparator);
    key.AppendString((*objectPath)[1]);
    key.AppendString(kObjectSeparator);
    key.AppendString((*objectPath)[0]);
    if (LocalizeStringWithKey(key, outText)) return true;
  }
  outText = text;
  return false;
}

VFilePath VQ7XLIFFLocalizationManager::GetLocalizationFile(const VString& name) const {
  if (!fFolder) return VFilePath();
  std::vector<DialectCode> dialects;
  const DialectCode chosen = GetDialect();
  if (chosen != fDialect) dialects.push_back(chosen);
  dialects.push_back(fDialect);
  if (chosen != DC_ENGLISH_US && fDialect != DC_ENGLISH_US) dialects.push_back(DC_ENGLISH_US);
  bool anyOwn = false;
  auto lookIn = [&](DialectCode dialect, bool& hasOwn) -> VFilePath {
    std::vector<VRefPtr<VFolder>> languages;
    VLocalizationManager::GetLocalizationFoldersWithDialect(dialect, *fFolder, languages, false, &hasOwn);
    for (auto& language : languages) {
      VFile file(*language, name);
      if (file.Exists()) return file.GetPath();
    }
    return VFilePath();
  };
  for (DialectCode d : dialects) {
    bool hasOwn = false;
    VFilePath found = lookIn(d, hasOwn);
    anyOwn = anyOwn || hasOwn;
    if (found.IsValid()) return found;
  }
  DialectCode any = 0;
  if (!anyOwn && GetArbitraryLanguage(&any, fFolder.Get())) {
    bool hasOwn = false;
    VFilePath found = lookIn(any, hasOwn);
    if (found.IsValid()) return found;
  }
  VFile direct(*fFolder, name);
  return direct.Exists() ? direct.GetPath() : VFilePath();
}

VQ7XLIFFLocalizationManager* VQ7XLIFFLocalizationManager::RetainLocalizationManagerForDialect(DialectCode dialect) {
  if (dialect == fDialect) {
    Retain();
    return this;
  }
  return Create(nullptr, dialect, fFolder.Get());
}

bool VQ7XLIFFLocalizationManager::HasLanguageFolders(const VFolder& folder, DialectCode dialect) {
  std::vector<VRefPtr<VFolder>> languages;
  VLocalizationManager::GetLocalizationFoldersWithDialect(dialect, folder, languages, false);
  return !languages.empty();
}

bool VQ7XLIFFLocalizationManager::DetectOSLanguage(DialectCode* outDialect, const VFolder* folder) {
  std::vector<DialectCode> user;
  VIntlMgr::GetUserDialectCodes(user);
  for (DialectCode d : user) {
    if (folder && !HasLanguageFolders(*folder, d)) continue;
    *outDialect = d;
    return true;
  }
  return false;
}

bool VQ7XLIFFLocalizationManager::GetArbitraryLanguage(DialectCode* outDialect, const VFolder* folder) {
  if (!folder) return false;
  const VString ext(".lproj");
  for (const VString& name : SubFolderNames(*folder))
    if (name.GetLength() > ext.GetLength() && name.EndsWith(ext) &&
        DialectOfLanguageName(name.GetSubString(1, name.GetLength() - ext.GetLength()), *outDialect))
      return true;
  return false;
}

bool VQ7XLIFFLocalizationManager::DetectApplicationLanguage(DialectCode* outDialect, const VFolder* resources) {
  *outDialect = kNoDialect;
  if (!resources || !resources->Exists() || !HasLprojFolder(*resources)) return false;
  if (!DetectOSLanguage(outDialect, resources)) *outDialect = DC_ENGLISH_US;
  return true;
}

bool VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(const VFolder* folder, DialectCode requested,
                                                         DialectCode* outDialect) {
  const bool hasRequest = requested != kNoDialect && requested != 0;
  if (!folder || !folder->Exists() || !HasLprojFolder(*folder)) {
    if (hasRequest) *outDialect = requested;
    else if (!DetectOSLanguage(outDialect, nullptr)) *outDialect = DC_ENGLISH_US;
    return true;
  }
  if (hasRequest && HasLanguageFolders(*folder, requested)) {
    *outDialect = requested;
    return true;
  }
  if (DetectOSLanguage(outDialect, folder)) return true;
  auto* application = dynamic_cast<VQ7XLIFFLocalizationManager*>(GetApplicationManager());
  if (application && HasLanguageFolders(*folder, application->GetPrimaryDialect())) {
    *outDialect = application->GetPrimaryDialect();
    return true;
  }
  if (HasLanguageFolders(*folder, DC_ENGLISH_US)) {
    *outDialect = DC_ENGLISH_US;
    return true;
  }
  if (GetArbitraryLanguage(outDialect, folder)) return true;
  *outDialect = DC_ENGLISH_US;
  return false;
}

void FormatLocalizedParameter(VString& text, const char* name, const VString& value) {
  if (!name) return;
  VValueBag bag;
  bag.SetString(VString(name), value);
  text.Format(bag);
}

}  // namespace q7
