#include "platform/bedrock/json/VJSONCloner.h"

#include <algorithm>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace vkit {

VError VJSONCloner::_Enter(const void* container) {
  if (std::find(fVisiting.begin(), fVisiting.end(), container) != fVisiting.end()) return VE_JSON_CYCLE;
  if (sLONG(fVisiting.size()) >= kMaxDepth) return VE_JSON_TOO_DEEP;
  fVisiting.push_back(container);
  return VE_OK;
}

VError VJSONCloner::_Value(const VJSONValue& value, VJSONValue& out) {
  switch (value.GetType()) {
    case JSON_object: return _Object(value.GetObject(), out);
    case JSON_array: return _Array(value.GetArray(), out);
    default: out = value; return VE_OK;
  }
}

VError VJSONCloner::_Object(const VJSONObject* object, VJSONValue& out) {
  if (!object) {
    out.SetNull();
    return VE_OK;
  }
  VError err = _Enter(object);
  if (err != VE_OK) return err;
  if (!object->IJSON_Clone(*this, out, err)) {
    VRefPtr<VJSONObject> copy = AdoptRef(new VJSONObject);
    copy->fProperties.reserve(size_t(object->GetPropertyCount()));
    for (const VJSONObject::Property& p : *object) {
      VJSONValue v;
      if ((err = _Value(p.fValue, v)) != VE_OK) break;
      copy->_SetFresh(VString(p.fName), std::move(v));
    }
    if (err == VE_OK) out = VJSONValue(copy.Get());
  }
  fVisiting.pop_back();
  return err;
}

VError VJSONCloner::_Array(const VJSONArray* array, VJSONValue& out) {
  if (!array) {
    out.SetNull();
    return VE_OK;
  }
  VError err = _Enter(array);
  if (err != VE_OK) return err;
  VRefPtr<VJSONArray> copy = AdoptRef(new VJSONArray);
  copy->Reserve(array->GetCount());
  for (const VJSONValue& e : *array) {
    VJSONValue v;
    if ((err = _Value(e, v)) != VE_OK) break;
    copy->Push(std::move(v));
  }
  if (err == VE_OK) out = VJSONValue(copy.Get());
  fVisiting.pop_back();
  return err;
}

VError VJSONCloner::_Finish(VError err, VJSONValue& out) {
  if (err == VE_OK) return VE_OK;
  fVisiting.clear();
  out.SetUndefined();
  return ThrowError(err);
}

VError VJSONCloner::CloneValue(const VJSONValue& value, VJSONValue& out) {
  VJSONValue result;
  VError err = _Value(value, result);
  if (err == VE_OK) out = std::move(result);
  return _Finish(err, out);
}

VError VJSONCloner::CloneObject(const VJSONObject* object, VJSONValue& out) {
  VJSONValue result;
  VError err = _Object(object, result);
  if (err == VE_OK) out = std::move(result);
  return _Finish(err, out);
}

VError VJSONCloner::CloneArray(const VJSONArray* array, VJSONValue& out) {
  VJSONValue result;
  VError err = _Array(array, result);
  if (err == VE_OK) out = std::move(result);
  return _Finish(err, out);
}

}  // namespace vkit
