#include "language/engine/catalogue/VLegacyLanguage.h"

#include <fstream>
#include <sstream>

#include "database/VQ7LocalizationManager.h"
#include "language/code/parser/VariableReferenceText.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/LanguageOperators.h"
#include "language/engine/catalogue/VSmartConstants.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/runtime/CommandNames.h"
#include "language/values/text/LegacyText.h"
#include "platform/application/VProcessFolders.h"

namespace q7 {

namespace {

// A syntax file far beyond any catalogue is refused rather than read.
constexpr std::streamoff kMaxSyntaxFile = 4 * 1024 * 1024;
constexpr size_t kMaxCommands = 65535;
const char* const kNoThemeName = "!! COMMANDS WITH NO THEME !!";

// The value layer's source of command names (array kind names, the Boolean words).
void ProgramCommandName(sLONG n, vkit::VString& out) { VLegacyLanguage::Get()->GetCommandName(n, out); }

// String lists of the localization: the theme names, the localized command names and
// the keywords.
constexpr sLONG kThemeNamesList = 4;
constexpr sLONG kCommandNamesList = 8;
constexpr sLONG kKeywordsList = 34;

// Items 1 to count of a string list (count 0: up to the first missing item); false when
// there is no localization or an item of a counted list is missing.
bool ReadStringList(const VQ7LocalizationManager* localization, sLONG list, sLONG count,
                    std::vector<vkit::VString>& out) {
  out.clear();
  if (!localization) return false;
  for (sLONG item = 1; count == 0 ? item <= sLONG(kMaxCommands) : item <= count; ++item) {
    vkit::VString text;
    if (!localization->LocalizeStrSharpCode(list, item, text)) return count == 0;
    out.push_back(text);
  }
  return true;
}

}  // namespace

VLegacyLanguage::VLegacyLanguage() { BuildJumpTables(); }
VLegacyLanguage::~VLegacyLanguage() = default;

VLegacyLanguage* VLegacyLanguage::Get() {
  static VLegacyLanguage sInstance;
  return &sInstance;
}

bool VLegacyLanguage::Init(const VQ7LocalizationManager* localization, bool english) {
  std::vector<vkit::VString> themes;
  if (!ReadStringList(VQ7LocalizationManager::GetApplicationManager(), kThemeNamesList, 0, themes) || themes.empty())
    return false;
  vkit::VRefPtr<vkit::VFolder> folder =
      vkit::AdoptRef(vkit::VProcessFolders::GetForCurrentProcess().RetainFolder(vkit::kFolderResources));
  if (!folder) return false;
  const vkit::VString resources = folder->GetPath().GetPosixPath();
  std::vector<vkit::VString> keywords;
  if (!ReadStringList(localization, kKeywordsList, kKeywordCount, keywords)) return false;
  std::vector<vkit::VString> names;
  if (!english && localization) {
    // Entry N-1 names command N; the list may have gaps, which keep the file's names.
    for (sLONG n = 1; n <= sLONG(kMaxCommands); ++n) {
      vkit::VString name;
      if (localization->LocalizeStrSharpCode(kCommandNamesList, n, name)) {
        names.resize(size_t(n));
        names.back() = name;
      }
    }
  }
  return Init(resources, themes, english, &DeclareBuiltInCommands, keywords, names.empty() ? nullptr : &names);
}

bool VLegacyLanguage::Init(const vkit::VString& resourcesFolder, const std::vector<vkit::VString>& themeNames,
                           bool english, void (*declare)(VLegacyLanguage*), const std::vector<vkit::VString>& keywords,
                           const std::vector<vkit::VString>* localizedNames) {
  vkit::VString path = resourcesFolder;
  if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/') path.AppendUniChar(u'/');
  path.AppendCString("gram.q7syntax");
  return InitWithSyntaxFile(path, resourcesFolder, themeNames, english, declare, keywords, localizedNames);
}

bool VLegacyLanguage::InitWithSyntaxFile(const vkit::VString& syntaxFile, const vkit::VString& resourcesFolder,
                                         const std::vector<vkit::VString>& themeNames, bool english,
                                         void (*declare)(VLegacyLanguage*), const std::vector<vkit::VString>& keywords,
                                         const std::vector<vkit::VString>* localizedNames) {
  fEnglish = english;
  fThemeNames = themeNames;
  if (this == Get()) {
    SetCommandNameSource(&ProgramCommandName);
    SetVariableReferenceReader(&ReadVariableReference);
  }
  if (!LoadCommandPrototypesFromFile(syntaxFile, english ? nullptr : localizedNames)) return false;
  if (declare) declare(this);
  if (!BuildThemas()) return false;
  BuildJumpTables();
  LoadOperators();
  LoadSmartConstants(resourcesFolder);
  return LoadKeywords(keywords);
}

bool VLegacyLanguage::LoadCommandPrototypesFromFile(const vkit::VString& path,
                                                    const std::vector<vkit::VString>* localizedNames) {
  std::ifstream file(path.ToUTF8(), std::ios::binary);
  if (!file) return false;
  file.seekg(0, std::ios::end);
  std::streamoff size = file.tellg();
  if (size < 0 || size > kMaxSyntaxFile) return false;
  file.seekg(0);
  std::string bytes(size_t(size), '\0');
  if (!file.read(bytes.data(), size)) return false;
  vkit::VString text(bytes);
  text.Exchange(vkit::VString("\r\n"), vkit::VString("\r"));
  text.ExchangeRaw(u'\n', u'\r');
  std::vector<vkit::VString> lines;
  text.GetSubStrings(u'\r', lines, true);
  // A final line end does not open one more command.
  if (!lines.empty() && lines.back().IsEmpty()) lines.pop_back();
  if (lines.size() > kMaxCommands) return false;
  std::vector<vkit::VRefPtr<VQ7LanguageCommand>> commands;
  commands.reserve(lines.size());
  for (size_t i = 0; i < lines.size(); ++i)
    commands.push_back(
        vkit::AdoptRef(VQ7LanguageCommand::Create(sLONG(i + 1), lines[i], 0, nullptr, localizedNames)));
  fCommands = std::move(commands);
  return true;
}

bool VLegacyLanguage::DeclareCommand(sLONG number, LanguageHandler handler, uint32_t flags) {
  if (number < 1 || size_t(number) > fCommands.size()) return false;
  VQ7LanguageCommand* command = fCommands[size_t(number) - 1].Get();
  if (command == VQ7LanguageCommand::GetUndefined()) return false;
  command->SetHandler(handler);
  command->AddFlags(flags);
  return true;
}

bool VLegacyLanguage::DeclarePrivateCommand(sLONG number, const vkit::VString& prototype, LanguageHandler handler,
                                            uint32_t flags) {
  if (number < 1 || size_t(number) > kMaxCommands) return false;
  while (fCommands.size() < size_t(number)) fCommands.emplace_back(VQ7LanguageCommand::GetUndefined());
  auto command = vkit::AdoptRef(VQ7LanguageCommand::Create(number, prototype, flags | kCommandPrivate, handler));
  if (!command->GetName().IsEmpty()) fNameIndex[command->GetName()] = number;
  fCommands[size_t(number) - 1] = command;
  return true;
}

bool VLegacyLanguage::BuildThemas() {
  std::lock_guard lock(fThemesMutex);
  for (auto& command : fCommands) {
    const vkit::VString& name = command->GetName();
    if (!name.IsEmpty() && command->GetNumber() != 0) fNameIndex[name] = command->GetNumber();
  }
  fThemeNames.emplace_back(kNoThemeName);
  fThemesSorted.store(false, std::memory_order_release);
  return true;
}

void VLegacyLanguage::_SortThemas() const {
  std::lock_guard lock(fThemesMutex);
  if (fThemesSorted.load(std::memory_order_relaxed)) return;
  // The theme of commands without one is the last name, added by BuildThemas; it comes
  // first until the themes are sorted by name.
  const size_t named = fThemeNames.empty() ? 0 : fThemeNames.size() - 1;
  fThemes.clear();
  for (size_t i = 0; i < named; ++i) fThemes.push_back({sLONG(i + 1), {}});
  std::vector<sLONG> noTheme;
  for (auto& command : fCommands) {
    if (command->GetName().IsEmpty() || command->GetNumber() == 0) continue;
    if (command->IsPrivate() || command->IsHidden()) continue;
    uint64_t theme = command->GetThemeID();
    if (theme >= 1 && theme <= named)
      fThemes[size_t(theme) - 1].fCommands.push_back(command->GetNumber());
    else
      noTheme.push_back(command->GetNumber());
  }
  fThemes.insert(fThemes.begin(), Theme{sLONG(named + 1), std::move(noTheme)});
  std::erase_if(fThemes, [](const Theme& t) { return t.fCommands.empty(); });
  for (Theme& theme : fThemes) {
    std::stable_sort(theme.fCommands.begin(), theme.fCommands.end(), [this](sLONG a, sLONG b) {
      return fCommands[size_t(a) - 1]->GetName().CompareToString(fCommands[size_t(b) - 1]->GetName(), true) < 0;
    });
  }
  // Themes in the order of their names; of two themes with one name the later stays,
  // and the earlier leaves an empty entry at the end.
  std::map<vkit::VString, size_t, NameLess> order;
  for (size_t i = 0; i < fThemes.size(); ++i) {
    vkit::VString name;
    GetThemaNameByID(fThemes[i].fID, name);
    order[name] = i;
  }
  std::vector<Theme> sorted;
  sorted.reserve(fThemes.size());
  for (auto& [name, index] : order) sorted.push_back(std::move(fThemes[index]));
  while (sorted.size() < fThemes.size()) sorted.push_back({0, {}});
  fThemes = std::move(sorted);
  fThemesSorted.store(true, std::memory_order_release);
}

void VLegacyLanguage::BuildJumpTables() {
  size_t n = fCommands.size();
  auto normal = std::make_unique<LanguageHandler[]>(n + 1);
  auto preemptive = std::make_unique<LanguageHandler[]>(n + 1);
  for (size_t i = 0; i < n; ++i) {
    const VQ7LanguageCommand* command = fCommands[i].Get();
    LanguageHandler handler = command->GetHandler();
    normal[i] = handler ? handler : &KitchenSink;
    preemptive[i] = !handler ? &KitchenSink : (command->GetFlags() & kCommandThreadSafe) ? handler : &KitchenSink_unsafe;
  }
  fNormal = normal.get();
  fPreemptive = preemptive.get();
  fTableLength = n;
  fTables.push_back(std::move(normal));
  fTables.push_back(std::move(preemptive));
}

void VLegacyLanguage::GetJumpTable(bool preemptive, LanguageHandler** outTable, unsigned long* outCount) const {
  *outTable = preemptive ? fPreemptive : fNormal;
  *outCount = fTableLength;
}

void VLegacyLanguage::KitchenSink(runtimeq7Link* link) { SyntaxError(link ? link->fContext : nullptr, kErrQ7_UnknownCommand, 0); }

void VLegacyLanguage::KitchenSink_unsafe(runtimeq7Link* link) {
  SyntaxError(link ? link->fContext : nullptr, kErrQ7_NotThreadSafe, 0);
}

bool VLegacyLanguage::LoadKeywords(const std::vector<vkit::VString>& keywords) {
  fKeywords.clear();
  fKeywordIndex.clear();
  for (int i = 0; i < kKeywordCount; ++i) {
    vkit::VString text = size_t(i) < keywords.size() ? keywords[size_t(i)] : vkit::VString(kKeywords[i].fEnglish);
    fKeywords.push_back(text);
    fKeywordIndex[text] = kKeywords[i].fToken;
  }
  return true;
}

void VLegacyLanguage::LoadSmartConstants(const vkit::VString& resourcesFolder) {
  vkit::VString path = resourcesFolder;
  if (!path.IsEmpty() && path[path.GetLength() - 1] != u'/') path.AppendUniChar(u'/');
  path.AppendCString("smart constants.xml");
  fSmartConstants.reset(VSmartConstants::CreateFromFile(path));
}

const VQ7LanguageCommand* VLegacyLanguage::GetCommand(sLONG n) const {
  return n >= 1 && size_t(n) <= fCommands.size() ? fCommands[size_t(n) - 1].Get() : nullptr;
}

void VLegacyLanguage::GetCommandName(sLONG n, vkit::VString& out) const {
  const VQ7LanguageCommand* command = GetCommand(n);
  out = command ? command->GetName() : vkit::VString();
}

void VLegacyLanguage::GetCommandPrototypeHelp(sLONG n, vkit::VString& out) const {
  out.Clear();
  const VQ7LocalizationManager* localization = VQ7LocalizationManager::GetApplicationManager();
  vkit::VString key("cmd");
  key.AppendLong(n);
  if (!localization || !localization->LocalizeStringWithKey(key, out)) {
    out.Clear();
    return;
  }
  if (!fEnglish) return;
  vkit::VIndex parenthesis = out.FindUniChar(u'('), brace = out.FindUniChar(u'{');
  vkit::VIndex start = parenthesis == 0 ? brace : brace == 0 ? parenthesis : std::min(parenthesis, brace);
  vkit::VString name;
  GetCommandName(n, name);
  if (start == 0) {
    out = name;
  } else {
    out.Remove(1, start - 1);
    out.Insert(name, 1);
  }
}

void VLegacyLanguage::GetCommandName(sLONG n, uint8_t* buffer, unsigned long size) const {
  if (!buffer || size == 0) return;
  vkit::VString name;
  GetCommandName(n, name);
  VStringToMacPString(name, buffer, sLONG(std::min<unsigned long>(size, 256)));
}

uint64_t VLegacyLanguage::GetCommandThemaID(sLONG n) const {
  const VQ7LanguageCommand* command = GetCommand(n);
  return command ? command->GetThemeID() : 0;
}

sLONG VLegacyLanguage::FindCommandByName(const vkit::VString& name) const {
  if (name.FindUniChar(u'@') > 0) {
    for (auto& [text, number] : fNameIndex)
      if (text.EqualToString_Like(name)) return number;
    return 0;
  }
  auto it = fNameIndex.find(name);
  return it == fNameIndex.end() ? 0 : it->second;
}

void VLegacyLanguage::FindAllCommand(const vkit::VString& pattern, bool only949, std::vector<vkit::VString>& out,
                                     bool all) const {
  for (auto& command : fCommands) {
    if (only949 && command->GetNumber() != 949) continue;
    if (command->IsPrivate() || command->GetName().IsEmpty() || command->IsHidden()) continue;
    if (command->GetName().EqualToString_Like(pattern)) out.push_back(command->GetName());
    if (!all && out.size() > 2) return;
  }
}

void VLegacyLanguage::GetNthThemaCommands(sLONG n, std::vector<sLONG>& out) const {
  _SortedThemes();
  out.clear();
  if (n >= 1 && size_t(n) <= fThemes.size()) out = fThemes[size_t(n) - 1].fCommands;
}

void VLegacyLanguage::GetNthThemaName(sLONG n, vkit::VString& out) const {
  _SortedThemes();
  out.Clear();
  if (n >= 1 && size_t(n) <= fThemes.size()) GetThemaNameByID(fThemes[size_t(n) - 1].fID, out);
}

void VLegacyLanguage::GetThemaNameByID(sLONG id, vkit::VString& out) const {
  out = id >= 1 && size_t(id) <= fThemeNames.size() ? fThemeNames[size_t(id) - 1] : vkit::VString();
}

void VLegacyLanguage::GetKeyword(uint8_t token, vkit::VString& out) const {
  out.Clear();
  for (int i = 0; i < kKeywordCount; ++i)
    if (kKeywords[i].fToken == token) out = size_t(i) < fKeywords.size() ? fKeywords[size_t(i)] : kKeywords[i].fEnglish;
}

bool VLegacyLanguage::FindKeyword(const vkit::VString& text, uint8_t* outToken) const {
  auto it = fKeywordIndex.find(text);
  if (it == fKeywordIndex.end()) return false;
  if (outToken) *outToken = it->second;
  return true;
}

void VLegacyLanguage::FindAllKeywords(const vkit::VString& pattern, std::vector<vkit::VString>& out, bool all) const {
  for (const vkit::VString& keyword : fKeywords) {
    if (keyword.EqualToString_Like(pattern)) out.push_back(keyword);
    if (!all && out.size() > 2) return;
  }
}

void VLegacyLanguage::GetConstants(sLONG code, sLONG parameter, sLONG previousTheme, sLONG previousConstant,
                                   vkit::VString& out, PluginConstantsFinder plugins) const {
  if (code >= 0 && code < 65536) {
    if (fSmartConstants) fSmartConstants->GetConstants(code, parameter, previousTheme, previousConstant, out);
    return;
  }
  const VSmartConstants* index = plugins ? plugins(sLONG(uint32_t(code) >> 16)) : nullptr;
  if (index) index->GetConstants(code & 0xFFFF, parameter, previousTheme, previousConstant, out);
}

}  // namespace q7
