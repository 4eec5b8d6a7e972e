#include "platform/bedrock/json/VJSONValue.h"

#include <fstream>
#include <sstream>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONWriter.h"

namespace vkit {

// An immutable text shared by the copies of a string value.
struct VJSONValue::SharedString {
  explicit SharedString(VString&& s) : fText(std::move(s)) {}
  std::atomic<sLONG> fRefCount{1};
  VString fText;
};

const VString VJSONValue::sNullString("null");
const VString VJSONValue::sTrueString("true");
const VString VJSONValue::sFalseString("false");
const VString VJSONValue::sUndefinedString("undefined");

VJSONValue::VJSONValue(JSONType type) : fType(type) {
  fNumber = 0;
  switch (type) {
    case JSON_string: fString = new SharedString(VString()); break;
    case JSON_object: fObject = new VJSONObject; break;
    case JSON_array: fArray = new VJSONArray; break;
    case JSON_null: case JSON_false: case JSON_true: case JSON_number: case JSON_undefined: break;
    default: fType = JSON_undefined; break;
  }
}

VJSONValue::VJSONValue(const VString& s) : fType(JSON_string) { fString = new SharedString(VString(s)); }

VJSONValue::VJSONValue(VString&& s) : fType(JSON_string) { fString = new SharedString(std::move(s)); }

VJSONValue::VJSONValue(VJSONObject* object) : fType(object ? JSON_object : JSON_null) {
  fObject = object;
  if (object) object->Retain();
}

VJSONValue::VJSONValue(VJSONArray* array) : fType(array ? JSON_array : JSON_null) {
  fArray = array;
  if (array) array->Retain();
}

const VString& VJSONValue::GetString() const {
  static const VString sEmpty;
  return fType == JSON_string ? fString->fText : sEmpty;
}

void VJSONValue::_Retain() const {
  switch (fType) {
    case JSON_string: fString->fRefCount.fetch_add(1, std::memory_order_relaxed); break;
    case JSON_object: fObject->Retain(); break;
    case JSON_array: fArray->Retain(); break;
    default: break;
  }
}

void VJSONValue::_Release() {
  switch (fType) {
    case JSON_string:
      if (fString->fRefCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete fString;
      break;
    case JSON_object: fObject->Release(); break;
    case JSON_array: fArray->Release(); break;
    default: break;
  }
}

VError VJSONValue::Stringify(VString& out, uLONG writerOptions) const {
  VJSONWriter writer(writerOptions);
  return writer.StringifyValue(*this, out);
}

VError VJSONValue::LoadFromFile(const VString& path, uLONG importerOptions) {
  SetUndefined();
  std::ifstream in(path.ToUTF8(), std::ios::binary);
  if (!in) return ThrowError(VE_FILE_NOT_FOUND, path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return ThrowError(VE_FILE_CANNOT_READ, path);
  std::string text = std::move(bytes).str();
  return VJSONImporter::ParseUTF8(text.data(), text.size(), *this, importerOptions);
}

}  // namespace vkit
