#include "commands/FileDialogFilter.h"

#include "platform/application/VFileKindManager.h"

namespace q7 {

namespace {

// The items of the text between its ";".
std::vector<vkit::VString> _Items(const vkit::VString& text) {
  std::vector<vkit::VString> items;
  std::u16string item;
  for (char16_t c : text.Std()) {
    if (c == u';') {
      items.emplace_back(std::u16string_view(item));
      item.clear();
    } else {
      item += c;
    }
  }
  items.emplace_back(std::u16string_view(item));
  return items;
}

}  // namespace

bool VFileDialogFilter::HasKind(const vkit::VString& kindID) const {
  for (const FileDialogKind& kind : fKinds)
    if (kind.fID == kindID) return true;
  return false;
}

void VFileDialogFilter::AddFileKind(const vkit::VString& kindID) {
  if (HasKind(kindID)) return;
  vkit::VFileKindManager& manager = vkit::VFileKindManager::Get();
  FileDialogKind kind;
  kind.fID = kindID;
  kind.fDescription = manager.GetDescription(kindID);
  manager.GetPreferredExtension(kindID, kind.fExtension);
  fKinds.push_back(kind);
}

void VFileDialogFilter::AddTransientFileKind(const vkit::VString& kindID, const vkit::VString& description,
                                             const vkit::VString& extension) {
  if (HasKind(kindID)) return;
  fKinds.push_back(FileDialogKind{kindID, description, extension, true});
}

void SetFileDialogFilterFromQ7LanguageKind(VFileDialogFilter& filter, const vkit::VString& text) {
  vkit::VFileKindManager& manager = vkit::VFileKindManager::Get();
  for (vkit::VString item : _Items(text)) {
    if (item.IsEmpty() || item == vkit::VString("*") || item == vkit::VString(".*") || item == vkit::VString("*.*"))
      continue;
    if (item == vkit::VString("TEXT")) item = vkit::VString("txt");
    const std::u16string& units = item.Std();
    const vkit::VString extension(units[0] == u'.' ? std::u16string_view(units).substr(1) : std::u16string_view(units));
    std::vector<vkit::VString> kinds;
    manager.GetFileKindsForExtension(extension, kinds);
    if (!kinds.empty())
      filter.AddFileKind(kinds.front());
    else if (manager.IsKnownKind(item))
      filter.AddFileKind(item);
    else
      filter.AddTransientFileKind(item, vkit::VString(), extension);
  }
}

}  // namespace q7
