#include "platform/application/VLocalizationManager.h"

#include <algorithm>
#include <mutex>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFolderListing.h"

namespace vkit {

// What was read: the tables, most wanted first, and the files they came from.
struct VLocalizationManager::Loaded {
  std::vector<VLocalizationTable> fTables;
  std::vector<std::pair<VString, VFileStamp>> fSources;  // each file read, with its stamp
};

namespace {

// Language folder names and the prefix are ASCII: an ASCII case fold is enough.
VString AsciiLower(const VString& text) {
  VString s = text;
  for (UniChar& c : s.StdForModify())
    if (c >= 'A' && c <= 'Z') c = UniChar(c + ('a' - 'A'));
  return s;
}

VString NormalizedLanguage(const VString& name) {
  VString s = AsciiLower(name);
  s.ExchangeRaw('_', '-');
  return s;
}

// The folder names to look for, most wanted first.
std::vector<VString> WantedLanguages(DialectCode dialect, bool withFallbacks) {
  std::vector<VString> wanted;
  auto add = [&](const VString& s) {
    VString n = NormalizedLanguage(s);
    if (!n.IsEmpty() && std::find(wanted.begin(), wanted.end(), n) == wanted.end()) wanted.push_back(n);
  };
  VString tag, language;
  VIntlMgr::GetBCP47LanguageCode(dialect, tag);
  VIntlMgr::GetISOLanguageName(dialect, language);
  add(tag);
  add(language);
  if (withFallbacks) {
    add(VString("en"));
    add(VString("en-US"));
  }
  return wanted;
}

std::vector<VString> SubItems(const VFolder& folder, bool folders) {
  std::vector<VFolderEntry> entries;
  {
    StErrorContextInstaller errors(false, true);
    ListFolder(folder.GetPath(), entries, false);
  }
  std::vector<VString> names;
  for (auto& e : entries)
    if (e.fIsFolder == folders) names.push_back(e.fName);
  return names;  // sorted by ListFolder
}

bool IsXLIFFName(const VString& name) {
  VString n = AsciiLower(name);
  return n.EndsWithRaw(VString(".xlf")) || n.EndsWithRaw(VString(".xliff"));
}

}  // namespace

const VString& VLocalizationManager::GetXLIFFPrefix() {
  static const VString sPrefix(":xliff:");
  return sPrefix;
}

VLocalizationManager::VLocalizationManager(DialectCode dialect)
    : fDialect(dialect), fLoaded(std::make_unique<Loaded>()) {}

VLocalizationManager::~VLocalizationManager() = default;

void VLocalizationManager::GetLocalizationFoldersWithDialect(DialectCode dialect, const VFolder& folder,
                                                             std::vector<VRefPtr<VFolder>>& outFolders,
                                                             bool withFallbacks, bool* outHasOwn) {
  outFolders.clear();
  if (outHasOwn) *outHasOwn = false;
  std::vector<VString> wanted = WantedLanguages(dialect, withFallbacks);
  std::vector<VString> own = WantedLanguages(dialect, false);
  std::vector<VString> subfolders = SubItems(folder, true);
  for (auto& language : wanted) {
    for (auto& name : subfolders) {
      VString n = NormalizedLanguage(name);
      if (!n.EndsWithRaw(VString(".lproj")) || !n.GetSubString(1, n.GetLength() - 6).EqualToStringRaw(language))
        continue;
      outFolders.push_back(AdoptRef(folder.RetainRelativeFolder(name)));
      if (outHasOwn && std::find(own.begin(), own.end(), language) != own.end()) *outHasOwn = true;
    }
  }
}

void VLocalizationManager::_ListSources(std::vector<std::vector<VString>>& outGroups) const {
  outGroups.clear();
  if (!fFiles.empty()) {
    outGroups.emplace_back();
    for (auto& file : fFiles) {
      VString path;
      outGroups.back().push_back(file->GetPath(path, FPS_POSIX));
    }
  }
  for (auto& folder : fFolders) {
    std::vector<VRefPtr<VFolder>> languages;
    GetLocalizationFoldersWithDialect(fDialect, *folder, languages);
    for (auto& language : languages) {
      outGroups.emplace_back();
      VString folderPath;
      language->GetPath(folderPath, FPS_POSIX);
      for (auto& name : SubItems(*language, false))
        if (IsXLIFFName(name)) outGroups.back().push_back(folderPath + name);
    }
  }
}

VError VLocalizationManager::_Load(Loaded& into) const {
  std::vector<std::vector<VString>> groups;
  _ListSources(groups);
  VError result = VE_OK;
  for (auto& group : groups) {
    into.fTables.emplace_back();
    for (auto& path : group) {
      into.fSources.emplace_back(path, VFileStamp::Of(path));
      std::string bytes;
      VError err = VFile(path, FPS_POSIX).GetContent(bytes);
      if (err == VE_OK) err = into.fTables.back().LoadXLIFF(bytes, path);
      if (err != VE_OK && result == VE_OK) result = err;
    }
  }
  return result;
}

VError VLocalizationManager::LoadDefaultLocalizationFolders(const VFolder& folder) {
  std::vector<VRefPtr<VFolder>> languages;
  GetLocalizationFoldersWithDialect(fDialect, folder, languages);
  if (languages.empty()) {
    VString path;
    return ThrowError(VE_FOLDER_NOT_FOUND, folder.GetPath(path, FPS_POSIX));
  }
  std::lock_guard loading(fLoadMutex);
  fFolders.push_back(AdoptRef(new VFolder(folder.GetPath())));
  auto loaded = std::make_unique<Loaded>();
  VError err = _Load(*loaded);
  std::unique_lock lock(fMutex);
  fLoaded = std::move(loaded);
  fLoadError = err;
  return err;
}

VError VLocalizationManager::LoadFile(const VFile& file) {
  std::lock_guard loading(fLoadMutex);
  fFiles.push_back(AdoptRef(new VFile(file.GetPath())));
  auto loaded = std::make_unique<Loaded>();
  VError err = _Load(*loaded);
  std::unique_lock lock(fMutex);
  fLoaded = std::move(loaded);
  fLoadError = err;
  return err;
}

bool VLocalizationManager::UpdateIfNeeded() {
  std::lock_guard loading(fLoadMutex);
  std::vector<std::vector<VString>> groups;
  _ListSources(groups);
  bool changed = false;
  {
    std::shared_lock lock(fMutex);
    size_t i = 0;
    for (auto& group : groups)
      for (auto& path : group) {
        auto& sources = fLoaded->fSources;
        if (i >= sources.size() || !sources[i].first.EqualToStringRaw(path) ||
            !(VFileStamp::Of(path) == sources[i].second))
          changed = true;
        ++i;
      }
    if (i != fLoaded->fSources.size()) changed = true;
  }
  if (!changed) return fLoadError == VE_OK;
  auto loaded = std::make_unique<Loaded>();
  VError err;
  {
    StErrorContextInstaller errors(false, true);
    err = _Load(*loaded);
  }
  std::unique_lock lock(fMutex);
  fLoaded = std::move(loaded);
  fLoadError = err;
  return err == VE_OK;
}

bool VLocalizationManager::LocalizeStringWithKey(const VString& key, VString& outText) const {
  std::shared_lock lock(fMutex);
  for (auto& table : fLoaded->fTables)
    if (table.GetString(key, outText)) return true;
  return false;
}

bool VLocalizationManager::LocalizeString(const VString& text, VString& outText) const {
  const VString& prefix = GetXLIFFPrefix();
  if (text.GetLength() > prefix.GetLength()) {
    VString head = AsciiLower(text.GetSubString(1, prefix.GetLength()));
    if (head.EqualToStringRaw(prefix) &&
        LocalizeStringWithKey(text.GetSubString(prefix.GetLength() + 1, text.GetLength() - prefix.GetLength()),
                              outText))
      return true;
  }
  outText = text;
  return false;
}

bool VLocalizationManager::LocalizeStrSharpCode(sLONG list, sLONG index, VString& outText) const {
  std::shared_lock lock(fMutex);
  for (auto& table : fLoaded->fTables)
    if (table.GetStrSharp(list, index, outText)) return true;
  return false;
}

bool VLocalizationManager::LocalizeGroupOfStringsWithAStrSharpID(sLONG list, std::vector<VString>& outTexts) const {
  outTexts.clear();
  std::map<sLONG, VString> items;
  {
    std::shared_lock lock(fMutex);
    for (auto& table : fLoaded->fTables) table.MergeStrSharpList(list, items);
  }
  for (auto& [index, text] : items) outTexts.push_back(text);
  return !outTexts.empty();
}

bool VLocalizationManager::GetOrderedStringsOfGroup(const VString& groupName, std::vector<VString>& outTexts) const {
  outTexts.clear();
  std::shared_lock lock(fMutex);
  for (auto& table : fLoaded->fTables)
    if (table.GetGroupStrings(groupName, outTexts)) return true;
  return false;
}

void VLocalizationManager::RetainGroupBagsByRestype(const VString& restype,
                                                    std::vector<VRefPtr<VValueBag>>& outBags) const {
  outBags.clear();
  std::shared_lock lock(fMutex);
  for (auto& table : fLoaded->fTables) table.GetGroupBagsByRestype(restype, outBags);
}

}  // namespace vkit
