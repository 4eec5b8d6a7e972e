// The JSON object that stands for a language pointer kept in a language object or
// collection: an object without properties of its own that writes itself as the value
// it points to (with the language's writer) or as its text form (with any other writer).
#pragma once

#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {

class VQ7PointerJSONObject : public vkit::VJSONObject {
 public:
  explicit VQ7PointerJSONObject(const VQ7Pointer* pointer) : fPointer(const_cast<VQ7Pointer*>(pointer)) {}

  const VQ7Pointer* GetPointer() const { return fPointer.Get(); }

  bool IJSON_Stringify(vkit::VJSONWriter& writer, std::u16string& out, vkit::VError& err) const override;
  bool IJSON_Clone(vkit::VJSONCloner& cloner, vkit::VJSONValue& out, vkit::VError& err) const override;

 private:
  ~VQ7PointerJSONObject() override = default;
  vkit::VRefPtr<VQ7Pointer> fPointer;
};

}  // namespace q7
