// A typed bag key with a default: an attribute name, an optional element path and a
// default value. Reading an absent attribute, or reading from no bag, gives the default.
// Set stores a value that differs from the default and removes the attribute otherwise,
// so a stored bag holds only what differs from its keys' defaults; SetForced always
// stores. The ...UsingPath forms work on the unique element at the key's path ("a/b",
// "" for the bag itself); the path's names are cut once, when the key is built.
// T is the program's type, V the value class stored (BagKeyValueAccess.h).
#pragma once

#include <vector>

#include "platform/bedrock/values/BagKeyValueAccess.h"
#include "platform/bedrock/values/StPackedDictionaryKey.h"

namespace vkit {

template <class T, class V>
class StBagKeyWithDefault {
 public:
  StBagKeyWithDefault(const char* name, const T& defaultValue) : fName(name), fDefault(defaultValue) {}
  StBagKeyWithDefault(const char* path, const char* name, const T& defaultValue)
      : fName(name), fDefault(defaultValue) {
    VValueBag::GetKeysFromPath(VString(path), fPath);
  }

  const VString& GetName() const { return fName.GetName(); }
  operator const VString&() const { return fName.GetName(); }
  const std::vector<VString>& GetPath() const { return fPath; }
  const T& GetDefault() const { return fDefault; }

  // --- on the bag itself
  T Get(const VValueBag* bag, bool* outFound = nullptr) const {
    const VValueSingle* v = bag ? bag->GetAttribute(GetName()) : nullptr;
    if (outFound) *outFound = v != nullptr;
    return v ? BagKeyValueAccess<T, V>::Read(*v) : fDefault;
  }
  T operator()(const VValueBag* bag) const { return Get(bag); }
  void Set(VValueBag* bag, const T& value) const {
    if (!bag) return;
    if (value == fDefault)
      bag->RemoveAttribute(GetName());
    else
      BagKeyValueAccess<T, V>::Write(*bag, GetName(), value);
  }
  void SetForced(VValueBag* bag, const T& value) const {
    if (bag) BagKeyValueAccess<T, V>::Write(*bag, GetName(), value);
  }
  bool HasAttribute(const VValueBag* bag) const { return bag && bag->AttributeExists(GetName()); }

  // --- on the element at the key's path
  T GetUsingPath(const VValueBag* bag, bool* outFound = nullptr) const {
    return Get(bag ? bag->GetUniqueElementByPath(fPath) : nullptr, outFound);
  }
  void SetUsingPath(VValueBag* bag, const T& value) const {
    if (!bag) return;
    if (value == fDefault) {
      // Removing needs no element: do not create the path just to remove nothing.
      if (VValueBag* e = bag->GetUniqueElementByPath(fPath)) e->RemoveAttribute(GetName());
    } else {
      SetForced(bag->GetOrCreateUniqueElementByPath(fPath), value);
    }
  }
  void SetForcedUsingPath(VValueBag* bag, const T& value) const {
    if (bag) SetForced(bag->GetOrCreateUniqueElementByPath(fPath), value);
  }
  bool HasAttributeUsingPath(const VValueBag* bag) const {
    return HasAttribute(bag ? bag->GetUniqueElementByPath(fPath) : nullptr);
  }

 private:
  StPackedDictionaryKey fName;
  std::vector<VString> fPath;
  T fDefault;
};

}  // namespace vkit
