// A typed bag key read without a default: reading tells whether the attribute was
// there, and the caller keeps its own value when it was not. Writing always stores.
#pragma once

#include "platform/bedrock/values/BagKeyValueAccess.h"
#include "platform/bedrock/values/StPackedDictionaryKey.h"

namespace vkit {

template <class T, class V>
class StBagKeyNoDefault {
 public:
  explicit StBagKeyNoDefault(const char* name) : fName(name) {}

  const VString& GetName() const { return fName.GetName(); }
  operator const VString&() const { return fName.GetName(); }

  // Fills outValue and returns true when the attribute is there; else leaves it alone.
  bool Get(const VValueBag* bag, T& outValue) const {
    const VValueSingle* v = bag ? bag->GetAttribute(GetName()) : nullptr;
    if (v) outValue = BagKeyValueAccess<T, V>::Read(*v);
    return v != nullptr;
  }
  void Set(VValueBag* bag, const T& value) const {
    if (bag) BagKeyValueAccess<T, V>::Write(*bag, GetName(), value);
  }
  bool HasAttribute(const VValueBag* bag) const { return bag && bag->AttributeExists(GetName()); }

 private:
  StPackedDictionaryKey fName;
};

}  // namespace vkit
