// The localized texts of one dialect, read from XLIFF files in language folders: a folder
// named after the language with the extension ".lproj" ("fr.lproj", "fr-CA.lproj";
// names compare without case, "_" and "-" alike), every ".xlf" file in it.
//
// Lookups fall back across languages: the dialect's own folder ("fr-CA"), then its
// language's ("fr"), then English's ("en", then "en-US"); the first that has the text
// answers. Files given one by one (LoadFile) are consulted before the folders.
// Lookups may run on any thread while another reloads (UpdateIfNeeded).
#pragma once

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

#include "platform/bedrock/text/VIntlMgr.h"
#include "platform/application/VFileStamp.h"
#include "platform/application/VLocalizationTable.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"

namespace vkit {

class VLocalizationManager : public VRefCountedObject {
 public:
  // The prefix of a localization reference in a text: ":xliff:" followed by the key.
  static const VString& GetXLIFFPrefix();

  explicit VLocalizationManager(DialectCode dialect);
  ~VLocalizationManager() override;

  DialectCode GetDialectCode() const { return fDialect; }

  // Loads the language folders of the dialect found in folder (the dialect's, its
  // language's and English's). A folder without any of them loads nothing and answers
  // VE_FOLDER_NOT_FOUND; a bad file is left out and its error (VE_LOCALIZATION_BAD_XLIFF,
  // pushed) answered, the other files being loaded.
  VError LoadDefaultLocalizationFolders(const VFolder& folder);
  // Adds one XLIFF file, consulted before the folders.
  VError LoadFile(const VFile& file);
  // Reloads everything when a file read before changed, appeared or disappeared; true when
  // everything is loaded (after a reload or without the need of one).
  bool UpdateIfNeeded();

  // The text of a key (without the prefix).
  bool LocalizeStringWithKey(const VString& key, VString& outText) const;
  // A text that is a reference (the prefix, compared without case, followed by a key) gives
  // the key's text; any other text, or a key without text, gives the text unchanged (false).
  bool LocalizeString(const VString& text, VString& outText) const;
  // Item index of string list list; outText unchanged when there is none.
  bool LocalizeStrSharpCode(sLONG list, sLONG index, VString& outText) const;
  // Every item of a string list, ordered by index, each from the most wanted language
  // that has it.
  bool LocalizeGroupOfStringsWithAStrSharpID(sLONG list, std::vector<VString>& outTexts) const;
  // The texts of the group of that resname, in order.
  bool GetOrderedStringsOfGroup(const VString& groupName, std::vector<VString>& outTexts) const;
  // The group bags of a restype: those of the most wanted language first.
  void RetainGroupBagsByRestype(const VString& restype, std::vector<VRefPtr<VValueBag>>& outBags) const;

  // The language folders of a dialect present in folder, most wanted first; with
  // fallbacks, English's too. outHasOwn tells whether the dialect's own language has one.
  static void GetLocalizationFoldersWithDialect(DialectCode dialect, const VFolder& folder,
                                                std::vector<VRefPtr<VFolder>>& outFolders, bool withFallbacks = true,
                                                bool* outHasOwn = nullptr);

 private:
  struct Loaded;
  // The files to read, one list per table, most wanted first.
  void _ListSources(std::vector<std::vector<VString>>& outGroups) const;
  VError _Load(Loaded& into) const;

  DialectCode fDialect;
  std::vector<VRefPtr<VFolder>> fFolders;  // as given to LoadDefaultLocalizationFolders
  std::vector<VRefPtr<VFile>> fFiles;      // as given to LoadFile
  std::mutex fLoadMutex;               // one load at a time; guards the sources
  mutable std::shared_mutex fMutex;    // guards fLoaded against lookups
  std::unique_ptr<Loaded> fLoaded;
  VError fLoadError = VE_OK;
};

}  // namespace vkit
