// Preferences: a value bag read through typed keys (StBagKeyWithDefault), kept by a
// delegate (a file, a structure resource...), with an optional parent whose values show
// where this one has none. Reading a key gives the own value, else the parent's (and so
// on up the chain), else the key's default.
//
// Every access holds the preferences' lock (recursive; Lock/Unlock for a caller's series
// of accesses). A child locks itself, then its parent: never lock a parent, then call
// its child. Changes are kept in memory until Flush. The modification stamp grows with
// every change of the values (set, SetBag, reload). The change signal is fired by
// TellPrefsHaveChanged, which owners call once they have made or reloaded their changes.
#pragma once

#include "platform/ipc/VSignal.h"

#include <functional>
#include <mutex>
#include <vector>

#include "platform/application/IPreferencesDelegate.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/values/StBagKeyWithDefault.h"

namespace vkit {

class VPreferences : public VRefCountedObject {
 public:
  // Preferences kept in file (none: in memory only) whose parent holds the defaults read
  // from defaultFile (none: no parent). A file that cannot be read leaves its
  // preferences empty (the error is pushed); they then show the defaults.
  static VPreferences* Create(const VFile* file = nullptr, const VFile* defaultFile = nullptr);
  // Preferences kept by a delegate (retained; may be null) under a parent (may be null).
  static VPreferences* Create(IPreferencesDelegate* delegate, VPreferences* parent);

  ~VPreferences() override;

  // The user's preferences folder: $XDG_CONFIG_HOME/Q7/, or ~/.config/Q7/ when that is
  // unset or not absolute. Created when asked.
  static VFolder* RetainUserPreferencesFolder(bool create = false);
  // The shipped defaults for an extension: "default.<extension>" in the resources folder
  // ('RSRC'); null when there is none.
  static VFile* RetainDefaultPreferencesFile(const VString& extension);

  VPreferences* GetParent() const { return fParent.Get(); }
  void SetParent(VPreferences* parent);

  void Lock() const { fMutex.lock(); }
  void Unlock() const { fMutex.unlock(); }

  template <class T, class V>
  T GetValue(const StBagKeyWithDefault<T, V>& key) const {
    for (const VPreferences* p = this; p; p = p->fParent.Get()) {
      std::lock_guard lock(p->fMutex);
      bool found = false;
      T value = key.GetUsingPath(p->fBag.Get(), &found);
      if (found) return value;
    }
    return key.GetDefault();
  }

  // Stores value. With onlyIfDifferent, a value equal to the parent's is not stored
  // (an own value of the key is removed, so that the parent's shows). True when the own
  // values changed.
  template <class T, class V>
  bool SetValue(const StBagKeyWithDefault<T, V>& key, const T& value, bool onlyIfDifferent = true) {
    std::lock_guard lock(fMutex);
    if (onlyIfDifferent && fParent && fParent->GetValue(key) == value) {
      VValueBag* element = fBag->GetUniqueElementByPath(key.GetPath());
      if (!element || !element->AttributeExists(key.GetName())) return false;
      element->RemoveAttribute(key.GetName());
      _Touch();
      return true;
    }
    bool found = false;
    T current = key.GetUsingPath(fBag.Get(), &found);
    if (found && current == value) return false;
    key.SetForcedUsingPath(fBag.Get(), value);
    _Touch();
    return true;
  }

  // Whether the own bag holds the key; without ownOnly, or the parent chain.
  template <class T, class V>
  bool HasAttribute(const StBagKeyWithDefault<T, V>& key, bool ownOnly = false) const {
    {
      std::lock_guard lock(fMutex);
      if (key.HasAttributeUsingPath(fBag.Get())) return true;
    }
    return !ownOnly && fParent && fParent->HasAttribute(key, false);
  }

  // A copy of the own bag (the caller owns it), and its replacement by a copy of bag.
  VValueBag* RetainBag() const;
  void SetBag(const VValueBag& bag);
  // Replaces, among the elements named elementName at path ("a/b", "" for the top), the
  // first whose attribute keyAttribute equals bag's, or adds bag at the end.
  void AddOrReplaceSubElement(const VString& path, const VString& elementName, const VString& keyAttribute,
                              const VValueBag& bag);

  bool IsModified() const;
  uLONG8 GetModificationStamp() const;

  // Writes the own bag through the delegate when modified, or always with force. True
  // when written (or nothing to write); without a delegate, nothing is written.
  bool Flush(bool force = false);
  // Reads the own bag again from the delegate (unwritten changes are lost); true when
  // read. UpdateIfNecessary does so only when the storage changed since it was last read
  // or written, and answers whether it reloaded.
  bool Update();
  bool UpdateIfNecessary();

  // The change signal, fired (outside the preferences' lock) by TellPrefsHaveChanged;
  // receivers on other tasks get it through a message to their task.
  using ChangedSignal = VSignalT<VPreferences*>;
  ChangedSignal& GetSignal_Changed() { return fChangedSignal; }
  void TellPrefsHaveChanged();

 private:
  VPreferences(IPreferencesDelegate* delegate, VPreferences* parent);
  void _Touch() {
    fModified = true;
    ++fStamp;
  }

  mutable std::recursive_mutex fMutex;
  VRefPtr<IPreferencesDelegate> fDelegate;
  VRefPtr<VPreferences> fParent;
  VValueBagPtr fBag;
  bool fModified = false;
  uLONG8 fStamp = 1;
  ChangedSignal fChangedSignal;
};

}  // namespace vkit
