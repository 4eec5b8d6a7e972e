// The localization of an application, a database or a component: the XLIFF files of the
// language folders (".lproj") of a folder for one dialect, with a second dialect chosen
// later consulted first (SetDialect), and the 'STR#' lists of a legacy resource chain when
// the XLIFF files have no answer. Texts are found by key (":xliff:" references), by
// string-list reference (":list,item"), by group and by form-object path.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "database/VQ7LocalizationManager.h"
#include "platform/application/VLocalizationManager.h"

namespace q7 {

class VResourceChain;

class VQ7XLIFFLocalizationManager : public VQ7LocalizationManager {
 public:
  // Reads the value of a language variable by name (0 when it has none).
  using VariableReader = std::function<vkit::sLONG(const vkit::VString& name)>;
  static constexpr vkit::DialectCode kNoDialect = vkit::DC_USER;  // 0xFFFFFFFE

  // The texts of the dialect found in folder (one reference), or null when the folder
  // holds no language folder for it (nor an English one).
  static VQ7XLIFFLocalizationManager* Create(vkit::DialectCode dialect, const vkit::VFolder& folder);
  // A manager for the dialect over the folder (may be null) and the chain (retained; may be
  // null); null for kNoDialect.
  static VQ7XLIFFLocalizationManager* Create(VResourceChain* chain, vkit::DialectCode dialect,
                                             const vkit::VFolder* folder);

  vkit::DialectCode GetPrimaryDialect() const { return fDialect; }
  // The second dialect's when one was chosen, else the primary one.
  vkit::DialectCode GetDialect() const;
  // Consults the dialect's files first; back to the primary dialect drops them. False (the
  // previous choice kept) when the folder has nothing for the dialect.
  bool SetDialect(vkit::DialectCode dialect);
  bool UpdateIfNeeded();
  bool LoadFile(const vkit::VFile& file);

  // The first form that applies: a string-list reference, an ":xliff:" key, a form-object
  // path (object name, form name[, table name]); else the text unchanged and false.
  bool LocalizeString(const vkit::VString& text, const std::vector<vkit::VString>* objectPath,
                      const VariableReader* variables, vkit::VString& outText) const;
  bool LocalizeStringWithKey(const vkit::VString& key, vkit::VString& outText) const override;
  bool LocalizeStrSharpCode(vkit::sLONG list, vkit::sLONG index, vkit::VString& outText) const override;
  bool LocalizeGroupOfStringsWithAStrSharpID(vkit::sLONG list, std::vector<vkit::VString>& outTexts) const;
  bool GetOrderedStringsOfGroup(const vkit::VString& group, std::vector<vkit::VString>& outTexts) const;
  // Items 1, 2, 3 ... of the list until one is missing; true when there was one.
  bool GetOrderedStringsOfGroup(vkit::sLONG list, std::vector<vkit::VString>& outTexts) const;
  // The file of that name in the language folders (chosen dialect, primary, English, any),
  // else directly in the folder; empty when none.
  vkit::VFilePath GetLocalizationFile(const vkit::VString& name) const;
  // Itself for its own dialect, else a manager of the dialect over the same folder.
  VQ7XLIFFLocalizationManager* RetainLocalizationManagerForDialect(vkit::DialectCode dialect);

  // "◊name" and "<>name" read a variable; any other text is a number.
  static vkit::sLONG AnalyseStringAndReplaceVariables(const vkit::VString& text, const VariableReader* variables);
  // The user's languages (LANGUAGE, then LANG); with a folder, the first it has folders for.
  static bool DetectOSLanguage(vkit::DialectCode* outDialect, const vkit::VFolder* folder);
  // The application's language: among the localizations of its resources folder, the one
  // the user prefers, else English (1033); false (kNoDialect) when the folder has none.
  static bool DetectApplicationLanguage(vkit::DialectCode* outDialect, const vkit::VFolder* resources);
  // The language to show a database's texts in, from its folder (see the definition).
  static bool DetectDatabaseLanguage(const vkit::VFolder* folder, vkit::DialectCode requested,
                                     vkit::DialectCode* outDialect);
  // The dialect of the first ".lproj" folder whose name is a language.
  static bool GetArbitraryLanguage(vkit::DialectCode* outDialect, const vkit::VFolder* folder);
  // Whether the folder has language folders of the dialect itself (no fallback).
  static bool HasLanguageFolders(const vkit::VFolder& folder, vkit::DialectCode dialect);

 private:
  VQ7XLIFFLocalizationManager(vkit::VLocalizationManager* manager, VResourceChain* chain, vkit::DialectCode dialect,
                              const vkit::VFolder* folder);
  ~VQ7XLIFFLocalizationManager() override;
  vkit::VRefPtr<vkit::VLocalizationManager> _Override() const;

  vkit::VRefPtr<vkit::VLocalizationManager> fManager;  // the primary dialect's
  VResourceChain* fChain;                              // retained
  vkit::DialectCode fDialect;
  vkit::VRefPtr<vkit::VFolder> fFolder;
  mutable std::mutex fOverrideMutex;  // SetDialect swaps it while others read
  vkit::VRefPtr<vkit::VLocalizationManager> fOverride;
};

// Applies one named value ("{name}") to a localized text; a null name does nothing.
void FormatLocalizedParameter(vkit::VString& text, const char* name, const vkit::VString& value);

}  // namespace q7
