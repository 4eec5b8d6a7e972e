#include "language/values/forms/BufferValues.h"

#include <cstdio>

#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/ValueCarrier.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/PointerTargets.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

constexpr sLONG kMaxFlatName = 512;

class BufferCarrier : public ValueCarrier {
 public:
  explicit BufferCarrier(buffertemp& b) : ValueCarrier(EValueForm::kBuffer, b.swap), fB(b) {}
  bool Put(const void* bytes, sLONG n) override { return AddToBuff(fB, bytes, n) == 0; }
  bool Get(void* bytes, sLONG n) override { return GetFromBuf(fB, bytes, n) == 0; }
  sLONG8 Remaining() override { return GetBuffRemaining(fB); }

 private:
  buffertemp& fB;
};

sWORD ToBufferError(buffertemp& b, ECodecStatus s) {
  switch (s) {
    case ECodecStatus::kOK: return 0;
    case ECodecStatus::kCarrierFailed: return b.error ? b.error : -1;
    case ECodecStatus::kNoForm:
    case ECodecStatus::kVariablePointerFailed:
    case ECodecStatus::kFieldPointerFailed: return kErrNoByteForm;
    case ECodecStatus::kNoMemory: return kMemFullErr;
    case ECodecStatus::kNameTooLong:
    case ECodecStatus::kBadData:
    case ECodecStatus::kJSONFailed: return -1;
  }
  return -1;
}

}  // namespace

sWORD AddChampVarToBuff(buffertemp& b, const champvar& cv, ILanguageContext* context) {
  if (b.error) return b.error;
  BufferCarrier c(b);
  return ToBufferError(b, WriteValue(c, cv, context));
}

sWORD GetChampVarFromBuff(buffertemp& b, champvar& cv, ILanguageContext* context) {
  BufferCarrier c(b);
  return ToBufferError(b, ReadValue(c, cv, context));
}

sWORD AddJSONValueToBuff(buffertemp& b, const vkit::VJSONValue& value, ILanguageContext* context) {
  if (b.error) return b.error;
  BufferCarrier c(b);
  return ToBufferError(b, WriteJSONValue(c, value, context));
}

sWORD GetJSONValueFromBuff(buffertemp& b, vkit::VJSONValue& value) {
  BufferCarrier c(b);
  return ToBufferError(b, ReadJSONValue(c, value));
}

sWORD AddChampVarToBuff_WithResolvedPointer(buffertemp& b, const champvar& cv, ILanguageContext* context,
                                            std::vector<vkit::VRefPtr<VQ7Pointer>>& pointers) {
  vkit::VRefPtr<VQ7Pointer> pointer;
  CVToPointer(cv, pointer);
  if (!pointer || !pointer->IsVariable()) {
    pointers.emplace_back();
    sWORD err = AddChampVarToBuff(b, cv, context);
    if (cv.GetKind() == kCV_Pointer || cv.GetKind() == kCV_LegacyPointer) err = AddByteToBuff(b, kCV_Undefined);
    return err;
  }
  size_t found = pointers.size();
  for (size_t i = 0; i < pointers.size(); ++i)
    if (pointers[i] && VQ7Pointer::Equal(context, pointers[i].Get(), pointer.Get())) {
      found = i;
      break;
    }
  bool isNew = found == pointers.size();
  sLONG number = sLONG(found + 1);
  pointers.push_back(isNew ? pointer : vkit::VRefPtr<VQ7Pointer>());
  char name[16];
  int length = std::snprintf(name, sizeof name, "p%d", int(number));
  AddByteToBuff(b, kCV_Pointer);
  AddByteToBuff(b, 1);
  AddLongToBuff(b, -1);
  AddLongToBuff(b, -1);
  AddLongToBuff(b, length + 2);
  AddByteToBuff(b, 0);
  AddByteToBuff(b, uint8_t(length));
  sWORD err = AddToBuff(b, name, length);
  if (!isNew) return AddByteToBuff(b, kCV_Undefined);
  champvar value;
  if (ReadPointerTarget(context, *pointer, value) != kDS_OK) {
    effcv(value);
    return AddByteToBuff(b, kCV_Undefined);
  }
  err = AddChampVarToBuff(b, value, context);
  effcv(value);
  return err;
}

sWORD AddVarToBuff(buffertemp& b, const vardef& var, const champvar* value, ILanguageContext* context) {
  uint8_t flat[kMaxFlatName];
  sLONG length = 0;
  if (!context || !context->FlattenVariableName(var.scope, var.name, b.swap, flat, kMaxFlatName, &length) ||
      length < 0 || length > kMaxFlatName)
    return -1;
  sWORD err = AddToBuff(b, flat, length);
  if (!err) err = AddByteToBuff(b, var.attributes);
  if (!err) err = AddLongToBuff(b, var.index);
  if (!err) err = AddLongToBuff(b, var.index2);
  if (!err && value) err = AddChampVarToBuff(b, *value, context);
  return err;
}

sWORD GetVarFromBuff(buffertemp& b, vardef& var, champvar* value, ILanguageContext* context) {
  sWORD err = b.error;
  sLONG consumed = 0;
  sLONG left = GetBuffRemaining(b);
  if (!err && (!context || !b.handle ||
               !context->UnflattenVariableName(reinterpret_cast<const uint8_t*>(*b.handle + b.position), left,
                                               &consumed, &var.scope, var.name, sizeof var.name, b.swap) ||
               consumed < 0 || consumed > left))
    err = b.error = -1;
  if (!err) {
    b.position += consumed;
    err = GetFromBuf(b, &var.attributes, 1);
  }
  if (!err) var.index = GetLongFromBuf(b, err);
  if (!err) var.index2 = GetLongFromBuf(b, err);
  if (value) {
    if (!err) err = GetChampVarFromBuff(b, *value, context);
    else BuildEmptyCV(kCV_Undefined, 0, *value);
  }
  return err;
}

}  // namespace q7
