#include "platform/application/VPreferences.h"

#include "platform/application/VFilePreferencesDelegate.h"
#include "platform/application/VProcess.h"
#include "platform/application/VSystemFolders.h"

namespace vkit {

VPreferences::VPreferences(IPreferencesDelegate* delegate, VPreferences* parent)
    : fDelegate(delegate), fParent(parent), fBag(new VValueBag, true) {}

VPreferences::~VPreferences() = default;

VPreferences* VPreferences::Create(IPreferencesDelegate* delegate, VPreferences* parent) {
  auto* prefs = new VPreferences(delegate, parent);
  if (delegate) {
    if (VValueBag* bag = delegate->DoReadPreferences()) prefs->fBag.Adopt(bag);
  }
  return prefs;
}

VPreferences* VPreferences::Create(const VFile* file, const VFile* defaultFile) {
  VRefPtr<VPreferences> parent;
  if (defaultFile) parent.Adopt(Create(AdoptRef<IPreferencesDelegate>(new VFilePreferencesDelegate(*defaultFile)).Get(),
                                       nullptr));
  VRefPtr<IPreferencesDelegate> delegate;
  if (file) delegate.Adopt(new VFilePreferencesDelegate(*file));
  return Create(delegate.Get(), parent.Get());
}

VFolder* VPreferences::RetainUserPreferencesFolder(bool create) {
  VString base = VSystemFolders::GetSystemFolderPath(kSystemFolderUserPreferences);
  if (base.IsEmpty()) return nullptr;
  auto* folder = new VFolder(base + VString("Q7/"), FPS_POSIX);
  if (create && !folder->Exists()) folder->CreateRecursive();
  return folder;
}

VFile* VPreferences::RetainDefaultPreferencesFile(const VString& extension) {
  VRefPtr<VFolder> resources = AdoptRef(VProcess::RetainProcessFolder(kFolderResources));
  if (!resources) return nullptr;
  VFile* file = resources->RetainRelativeFile(VString("default.") + extension);
  if (file && !file->Exists()) ReleaseRefCountable(&file);
  return file;
}

void VPreferences::SetParent(VPreferences* parent) {
  // A parent chain that comes back to this object would make every read loop.
  for (VPreferences* p = parent; p; p = p->fParent.Get())
    if (p == this) return;
  std::lock_guard lock(fMutex);
  fParent.Set(parent);
}

VValueBag* VPreferences::RetainBag() const {
  std::lock_guard lock(fMutex);
  return fBag->Clone();
}

void VPreferences::SetBag(const VValueBag& bag) {
  VValueBagPtr copy(bag.Clone(), true);
  std::lock_guard lock(fMutex);
  fBag = copy;
  _Touch();
}

void VPreferences::AddOrReplaceSubElement(const VString& path, const VString& elementName,
                                          const VString& keyAttribute, const VValueBag& bag) {
  VValueBagPtr copy(bag.Clone(), true);
  VString wanted;
  bag.GetString(keyAttribute, wanted);
  std::lock_guard lock(fMutex);
  std::vector<VString> keys;
  if (!path.IsEmpty()) VValueBag::GetKeysFromPath(path, keys);
  VValueBag* parent = fBag->GetOrCreateUniqueElementByPath(keys);
  // Rebuild the list in its order, with the matching element replaced.
  std::vector<VValueBagPtr> bags;
  bool replaced = false;
  if (const VBagArray* existing = parent->GetElements(elementName)) {
    for (auto& e : *existing) {
      VString value;
      if (!replaced && e->GetString(keyAttribute, value) && value.EqualToStringRaw(wanted)) {
        bags.push_back(copy);
        replaced = true;
      } else {
        bags.emplace_back(e.Get());
      }
    }
  }
  if (!replaced) bags.push_back(copy);
  parent->RemoveElements(elementName);
  for (auto& b : bags) parent->AddElement(elementName, b.Get());
  _Touch();
}

bool VPreferences::IsModified() const {
  std::lock_guard lock(fMutex);
  return fModified;
}

uLONG8 VPreferences::GetModificationStamp() const {
  std::lock_guard lock(fMutex);
  return fStamp;
}

bool VPreferences::Flush(bool force) {
  std::lock_guard lock(fMutex);
  if (!fDelegate || (!fModified && !force)) return true;
  if (!fDelegate->DoWritePreferences(fBag.Get())) return false;
  fModified = false;
  return true;
}

bool VPreferences::Update() {
  std::lock_guard lock(fMutex);
  if (!fDelegate) return false;
  VValueBag* bag = fDelegate->DoReadPreferences();
  if (!bag) return false;
  fBag.Adopt(bag);
  fModified = false;
  ++fStamp;
  return true;
}

bool VPreferences::UpdateIfNecessary() {
  std::lock_guard lock(fMutex);
  if (!fDelegate) return false;
  VValueBag* bag = fDelegate->DoReadPreferencesIfNecessary();
  if (!bag) return false;
  fBag.Adopt(bag);
  fModified = false;
  ++fStamp;
  return true;
}

void VPreferences::TellPrefsHaveChanged() {
  VRefPtr<VPreferences> keepAlive(this);
  fChangedSignal.Fire(this);
}

}  // namespace vkit
