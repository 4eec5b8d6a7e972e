// Walks the members of a JSON object in insertion order.
#pragma once

#include "platform/bedrock/json/VJSONObject.h"

namespace vkit {

// Walks the members of an object in insertion order:
//   for (VJSONPropertyIterator it(obj); it.IsValid(); ++it) use(it.GetName(), it.GetValue());
class VJSONPropertyIterator {
 public:
  explicit VJSONPropertyIterator(const VJSONObject* object) : fObject(object) {}
  bool IsValid() const { return fObject && fPos < fObject->GetPropertyCount(); }
  VJSONPropertyIterator& operator++() {
    ++fPos;
    return *this;
  }
  const VString& GetName() const { return fObject->GetPropertyAt(fPos).fName; }
  const VJSONValue& GetValue() const { return fObject->GetPropertyAt(fPos).fValue; }

 private:
  const VJSONObject* fObject;
  VIndex fPos = 0;
};

}  // namespace vkit
