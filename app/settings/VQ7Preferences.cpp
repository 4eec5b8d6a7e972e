#include "app/settings/VQ7Preferences.h"

#include <atomic>

#include "app/settings/Q7Folders.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/values/StBagKeyWithDefault.h"
#include "platform/bedrock/values/VBagArray.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace {

std::atomic<IQ7PreferencesDialogs*> sDialogs{nullptr};

// Spaces around removed, one leading "/", no trailing "/" (but "/" itself).
VString NormalizePagePath(const VString& path) {
  VString normal(path);
  normal.RemoveWhiteSpaces(true, true);
  if (!normal.IsEmpty() && normal.GetUniChar(1) != '/') normal.Insert(UniChar('/'), 1);
  if (normal != VString("/"))
    while (normal.GetLength() > 1 && normal.GetUniChar(normal.GetLength()) == '/') normal.Truncate(normal.GetLength() - 1);
  return normal;
}

bool SamePath(const VString& a, const VString& b) { return a.EqualToString(b, false); }

}  // namespace

void SetQ7PreferencesDialogs(IQ7PreferencesDialogs* dialogs) { sDialogs.store(dialogs); }

VQ7Preferences* VQ7Preferences::Get() {
  static VQ7Preferences* sInstance = new VQ7Preferences;  // kept for the whole run
  return sInstance;
}

void VQ7Preferences::OpenQ7PreferencesDialog() {
  IQ7PreferencesDialogs* dialogs = sDialogs.load();
  if (!dialogs || dialogs->BringPreferencesWindowToFront()) return;
  dialogs->Show(1, nullptr, 0, false, nullptr);
}

void VQ7Preferences::OpenDatabaseSettingsDialog(IQ7ShellDatabase* database, sLONG kind) {
  if (kind < 2 || kind > 4) return;
  IQ7PreferencesDialogs* dialogs = sDialogs.load();
  if (!dialogs || dialogs->BringPreferencesWindowToFront()) return;
  if (database) dialogs->Show(kind, database, 0, false, nullptr);
}

void VQ7Preferences::GetPageAndKindForPath(const VString& path, IQ7ShellDatabase* database, sLONG kind,
                                           sLONG& outKind, sLONG& outPage) const {
  GetPageAndKindForPath(path, database, kind, nullptr, outKind, outPage);
}

void VQ7Preferences::GetPageAndKindForPath(const VString& path, IQ7ShellDatabase* database, sLONG kind,
                                           const VFile* pagesFile, sLONG& outKind, sLONG& outPage) {
  outKind = database ? kind : 1;
  outPage = 1;
  VString wanted = NormalizePagePath(path);
  if (wanted.IsEmpty() || wanted == VString("/")) return;

  VRefPtr<VFile> file;
  if (pagesFile) {
    file.Set(const_cast<VFile*>(pagesFile));
  } else if (VRefPtr<VFolder> resources = AdoptRef(RetainQ7Folder(kQ7Folder_Resources, false, nullptr))) {
    file = AdoptRef(new VFile(*resources, VString("PreferencesPages.xml")));
  }
  if (!file || !file->Exists()) return;
  VValueBag pages;
  {
    StErrorContextInstaller silent(false, true);  // a file that does not parse names no page
    if (LoadBagFromXML(*file, VString("prefs_pages"), pages, XML_TrimText) != VE_OK) return;
  }
  if (const VBagArray* legacy = pages.GetElements(VString("item_legacy"))) {
    for (VIndex i = 1; i <= legacy->GetCount(); ++i) {
      VString oldPath, newPath;
      legacy->GetNth(i)->GetString(VString("old_path"), oldPath);
      if (!SamePath(oldPath, wanted)) continue;
      legacy->GetNth(i)->GetString(VString("new_path"), newPath);
      wanted = newPath;
      break;
    }
  }
  if (const VBagArray* items = pages.GetElements(VString("item"))) {
    for (VIndex i = 1; i <= items->GetCount(); ++i) {
      const VValueBag* item = items->GetNth(i);
      VString itemPath;
      item->GetString(VString("path"), itemPath);
      if (!SamePath(itemPath, wanted)) continue;
      const StBagKeyWithDefault<sLONG, VLong> pageKey("page", 0), kindKey("kind", 0);
      outPage = pageKey.Get(item);
      if (kindKey.Get(item) == 1) outKind = 1;
      return;
    }
  }
}

void VQ7Preferences::OpenPrefOrSettingsDialogForPath(const VString& path, IQ7ShellDatabase* database, sLONG kind,
                                                     bool lockOtherPages, bool* outSaved) {
  if (outSaved) *outSaved = false;
  sLONG resolvedKind, page;
  GetPageAndKindForPath(path, database, kind, resolvedKind, page);
  if (IQ7PreferencesDialogs* dialogs = sDialogs.load()) dialogs->Show(resolvedKind, database, page, lockOtherPages, outSaved);
}

}  // namespace q7
