#include "language/values/pointers/VQ7PointerJSONObject.h"

#include "language/values/cell/ValueCell.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/forms/VJSONClonerQ7.h"
#include "language/values/forms/VJSONWriterQ7.h"
#include "language/values/cell/DataSourceError.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/PointerRecord.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "language/values/pointers/PointerTargets.h"

namespace q7 {

namespace {

// The JSON value of what the pointer designates; undefined when it cannot be read.
vkit::VJSONValue TargetValue(ILanguageContext* context, const VQ7Pointer& pointer, int* outError = nullptr) {
  vkit::VJSONValue value;
  champvar cv;
  int err = ReadPointerTarget(context, pointer, cv);
  if (err == kDS_OK) {
    bool local = context && context->IsLocalDates();
    if (CVToVJSONValue(cv, value, local) != 0) value.SetUndefined();
  }
  effcv(cv);
  if (outError) *outError = err;
  return value;
}

}  // namespace

bool VQ7PointerJSONObject::IJSON_Stringify(vkit::VJSONWriter& writer, std::u16string& out, vkit::VError& err) const {
  auto* q7writer = dynamic_cast<VJSONWriterQ7*>(&writer);
  if (q7writer && fPointer) {
    err = writer.AppendValue(TargetValue(q7writer->GetLanguageContext(), *fPointer), out);
    return true;
  }
  vkit::VString text;
  VQ7Pointer::ToString(fPointer.Get(), nullptr, text);
  writer.AppendString(text.View(), out);
  err = vkit::VE_OK;
  return true;
}

bool VQ7PointerJSONObject::IJSON_Clone(vkit::VJSONCloner& cloner, vkit::VJSONValue& out, vkit::VError& err) const {
  auto* q7cloner = dynamic_cast<VJSONClonerQ7*>(&cloner);
  if (q7cloner && q7cloner->ResolvesPointers() && fPointer) {
    int dsError = 0;
    out = TargetValue(q7cloner->GetLanguageContext(), *fPointer, &dsError);
    err = dsError == kDS_OK ? vkit::VE_OK : vkit::ThrowError(vkit::VKIT_ERROR(1));
    return true;
  }
  vkit::VRefPtr<VQ7PointerJSONObject> copy = vkit::AdoptRef(new VQ7PointerJSONObject(fPointer.Get()));
  for (auto& p : *this) {
    vkit::VJSONValue v;
    if ((err = cloner.CloneInside(p.fValue, v)) != vkit::VE_OK) return true;
    copy->SetProperty(p.fName, v);
  }
  out.SetObject(copy.Get());
  err = vkit::VE_OK;
  return true;
}

vkit::VJSONObject* VQ7Pointer::CreateJSONObject(const void* record) {
  // The nil record gives an object over no pointer: the nil pointer is an object too.
  vkit::VRefPtr<VQ7Pointer> p = vkit::AdoptRef(record ? CreateFromLegacy(record) : nullptr);
  return new VQ7PointerJSONObject(p.Get());
}

vkit::VJSONObject* VQ7Pointer::CreateJSONObject() const { return new VQ7PointerJSONObject(this); }

const VQ7Pointer* VQ7Pointer::CastJSONObject(const vkit::VJSONObject* object) {
  auto* o = dynamic_cast<const VQ7PointerJSONObject*>(object);
  return o ? o->GetPointer() : nullptr;
}

}  // namespace q7
