// Deep copies of JSON values. Strings are shared (they never change); objects and arrays
// are copied member by member. An object or array that contains itself cannot be copied:
// the clone fails with VE_JSON_CYCLE (pushed on the error stack) and the out value is
// undefined. Derived cloners (the language's) see objects that copy themselves through
// VJSONObject::IJSON_Clone.
#pragma once

#include <vector>

#include "platform/bedrock/json/VJSONValue.h"
#include "platform/bedrock/kernel/VObject.h"

namespace vkit {

class VJSONObject;
class VJSONArray;

class VJSONCloner : public VObject {
 public:
  static constexpr sLONG kMaxDepth = 1024;

  VJSONCloner() = default;
  ~VJSONCloner() override = default;

  VError CloneValue(const VJSONValue& value, VJSONValue& out);
  // The copy of an object (none gives null).
  VError CloneObject(const VJSONObject* object, VJSONValue& out);
  VError CloneArray(const VJSONArray* array, VJSONValue& out);

  // For objects that clone themselves: copies a value at the current depth.
  VError CloneInside(const VJSONValue& value, VJSONValue& out) { return _Value(value, out); }

 private:
  VError _Value(const VJSONValue& value, VJSONValue& out);
  VError _Object(const VJSONObject* object, VJSONValue& out);
  VError _Array(const VJSONArray* array, VJSONValue& out);
  VError _Enter(const void* container);
  VError _Finish(VError err, VJSONValue& out);

  std::vector<const void*> fVisiting;
};

}  // namespace vkit
