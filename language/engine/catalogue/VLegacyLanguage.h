// The catalogue of built-in commands: number -> name, theme, prototype, flags and
// handler, read from the command syntax file "gram.q7syntax" (line N is command N), with
// the handlers bound in code. From it come the two jump tables through which every
// language context dispatches commands by number: the normal one, and the preemptive one
// whose entries for commands not declared thread-safe raise -10530. The catalogue also
// holds the keywords and the smart constants. One program-wide catalogue is built at
// start-up and only read afterwards.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/engine/catalogue/VQ7LanguageCommand.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VQ7LocalizationManager;
class VSmartConstants;

class VLegacyLanguage : public vkit::VObject, public ILanguageCatalogue {
 public:
  VLegacyLanguage();
  ~VLegacyLanguage() override;

  // The program-wide catalogue (empty until initialised: every number gives error 33).
  static VLegacyLanguage* Get();

  // Builds the catalogue of the program from its resources: the command syntax file
  // "gram.q7syntax" and "smart constants.xml" of the resources folder, the theme names
  // (string list 4 of the application's localization), the built-in commands' handlers
  // and flags, and the keywords (string list 34 of the localization given). A catalogue
  // that is not English takes the command names of string list 8. False when the theme
  // names, the syntax file or a keyword cannot be read.
  bool Init(const VQ7LocalizationManager* localization, bool english);
  // The same from explicit parts: the resources folder (POSIX path) holding
  // "gram.q7syntax" and "smart constants.xml", the theme names (theme N is entry N-1)
  // and the keywords (the English ones when empty). declare binds the handlers, between
  // the loading of the prototypes and the building of the jump tables.
  bool Init(const vkit::VString& resourcesFolder, const std::vector<vkit::VString>& themeNames, bool english,
            void (*declare)(VLegacyLanguage*) = nullptr, const std::vector<vkit::VString>& keywords = {},
            const std::vector<vkit::VString>* localizedNames = nullptr);
  // The same with the syntax file given by its own path.
  bool InitWithSyntaxFile(const vkit::VString& syntaxFile, const vkit::VString& resourcesFolder,
                          const std::vector<vkit::VString>& themeNames, bool english,
                          void (*declare)(VLegacyLanguage*) = nullptr, const std::vector<vkit::VString>& keywords = {},
                          const std::vector<vkit::VString>* localizedNames = nullptr);
  bool LoadCommandPrototypesFromFile(const vkit::VString& path, const std::vector<vkit::VString>* localizedNames);
  // Binds a handler; false for a number without a line.
  bool DeclareCommand(sLONG number, LanguageHandler handler, uint32_t flags);
  bool DeclarePrivateCommand(sLONG number, const vkit::VString& prototype, LanguageHandler handler, uint32_t flags);
  // The name index, and the themes, which are grouped and sorted on first use (only tools
  // list them).
  bool BuildThemas();
  void BuildJumpTables();
  bool LoadKeywords(const std::vector<vkit::VString>& keywords);
  void LoadSmartConstants(const vkit::VString& resourcesFolder);

  void GetJumpTable(bool preemptive, LanguageHandler** outTable, unsigned long* outCount) const;
  sLONG GetCommandCount() const override { return sLONG(fCommands.size()); }
  const VQ7LanguageCommand* GetCommand(sLONG n) const;
  // The SYNT form of command n (VMakeSYNT): null when n is not 1..count or has no command.
  const uint8_t* GetCommandPrototype(sLONG n) const {
    return n >= 1 && size_t(n) <= fCommands.size() ? fCommands[size_t(n) - 1]->GetPrototype() : nullptr;
  }
  void GetCommandName(sLONG n, vkit::VString& out) const override;
  // The application localization's text of key "cmd<n>" ("ALERT(message{; title})"); in
  // the English catalogue the part before the parameter list is this catalogue's name.
  // Empty when the localization has none.
  void GetCommandPrototypeHelp(sLONG n, vkit::VString& out) const override;
  // The name as a Pascal string in the Mac code page, at most size - 1 characters.
  void GetCommandName(sLONG n, uint8_t* buffer, unsigned long size) const;
  uint64_t GetCommandThemaID(sLONG n) const;
  sLONG FindCommandByName(const vkit::VString& name) const override;
  void FindAllCommand(const vkit::VString& pattern, bool only949, std::vector<vkit::VString>& out, bool all) const override;
  void GetNthThemaCommands(sLONG n, std::vector<sLONG>& out) const;
  void GetNthThemaName(sLONG n, vkit::VString& out) const;
  void GetThemaNameByID(sLONG id, vkit::VString& out) const;
  sLONG GetThemaCount() const {
    _SortedThemes();
    return sLONG(fThemes.size());
  }

  void GetKeyword(uint8_t token, vkit::VString& out) const override;
  bool FindKeyword(const vkit::VString& text, uint8_t* outToken) const override;
  void FindAllKeywords(const vkit::VString& pattern, std::vector<vkit::VString>& out, bool all) const override;
  bool IsInternational() const override { return fEnglish; }

  // The smart constants of a parameter; codes from 65536 up name plug-in commands
  // (plug-in ID in the high 16 bits), answered by the plug-in's own index when the
  // finder gives one.
  using PluginConstantsFinder = const VSmartConstants* (*)(sLONG pluginID);
  void GetConstants(sLONG code, sLONG parameter, sLONG previousTheme, sLONG previousConstant, vkit::VString& out,
                    PluginConstantsFinder plugins = nullptr) const;
  void GetCommandConstants(sLONG code, sLONG parameter, sLONG previousTheme, sLONG previousConstant,
                           vkit::VString& out) const override {
    out.Clear();
    GetConstants(code, parameter, previousTheme, previousConstant, out);
  }
  const VSmartConstants* GetSmartConstants() const { return fSmartConstants.get(); }

  static void KitchenSink(runtimeq7Link* link);
  static void KitchenSink_unsafe(runtimeq7Link* link);

 private:
  struct NameLess {
    bool operator()(const vkit::VString& a, const vkit::VString& b) const { return a.CompareToString(b) < 0; }
  };
  struct Theme {
    sLONG fID;
    std::vector<sLONG> fCommands;
  };
  // The themes, grouped and sorted once BuildThemas has run.
  void _SortedThemes() const {
    if (!fThemesSorted.load(std::memory_order_acquire)) _SortThemas();
  }
  void _SortThemas() const;

  std::vector<vkit::VRefPtr<VQ7LanguageCommand>> fCommands;
  // Tables handed to contexts stay valid for the program's life, even when rebuilt.
  std::vector<std::unique_ptr<LanguageHandler[]>> fTables;
  LanguageHandler* fNormal = nullptr;
  LanguageHandler* fPreemptive = nullptr;
  unsigned long fTableLength = 0;
  std::map<vkit::VString, sLONG, NameLess> fNameIndex;
  std::vector<vkit::VString> fThemeNames;
  mutable std::vector<Theme> fThemes;
  mutable std::atomic<bool> fThemesSorted{false};
  mutable std::mutex fThemesMutex;
  std::vector<vkit::VString> fKeywords;
  std::map<vkit::VString, uint8_t> fKeywordIndex;
  std::unique_ptr<VSmartConstants> fSmartConstants;
  bool fEnglish = true;
};

}  // namespace q7
