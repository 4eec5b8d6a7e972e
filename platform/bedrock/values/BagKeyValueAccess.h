// How the typed bag keys read and write a value of type T held by value class V.
// V is either a number class with ValueType and Get() (VBoolean, VByte, VWord, VLong,
// VLong8, VReal; T may be an enumeration stored as its number), or a class that is
// itself the value (VString, VUUID, with T the same class).
#pragma once

#include <type_traits>

#include "platform/bedrock/values/VValueBag.h"

namespace vkit {

template <class T, class V>
struct BagKeyValueAccess {
  // The attribute converted to T; found tells whether it was there.
  static T Read(const VValueSingle& stored) {
    if constexpr (std::is_same_v<T, V>) {
      V v;
      v.FromValue(stored);
      return v;
    } else {
      V v;
      v.FromValue(stored);
      return static_cast<T>(v.Get());
    }
  }
  static void Write(VValueBag& bag, const VString& name, const T& value) {
    if constexpr (std::is_same_v<T, V>)
      bag.SetAttribute(name, value);
    else
      bag.SetAttribute(name, new V(static_cast<typename V::ValueType>(value)));
  }
};

}  // namespace vkit
