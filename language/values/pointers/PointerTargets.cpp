#include "language/values/pointers/PointerTargets.h"

#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/VQ7Pointer.h"

namespace q7 {

int ReadPointerTarget(ILanguageContext* context, const VQ7Pointer& pointer, champvar& outValue) {
  BuildEmptyCV(kCV_Undefined, 0, outValue);
  if (!context || !pointer.IsVariable()) return kDS_WrongKind;
  champvar* storage = context->GetVariableValue(pointer.GetScope(), pointer.GetTokenName(), pointer.GetOwner());
  if (!storage) return -1;
  if (pointer.GetIndex1() == -1) return copycv(*storage, outValue) ? kDS_OK : kDS_MemoryFull;
  champvar element;
  bool owned = false;
  int err = GetArrayCVElem(*storage, pointer.GetIndex1(), pointer.GetIndex2(), element, owned);
  if (err != kDS_OK) return err;
  if (owned) {
    copy2cv(element, outValue);
    return kDS_OK;
  }
  return copycv(element, outValue) ? kDS_OK : kDS_MemoryFull;
}

int WritePointerTarget(ILanguageContext* context, const VQ7Pointer& pointer, champvar& value) {
  if (!context || !pointer.IsVariable()) return kDS_WrongKind;
  if (pointer.GetIndex1() == -1)
    return context->SetVariable(pointer.GetScope(), pointer.GetTokenName(), pointer.GetOwner(), value,
                                kSetHandOver | kSetConvert);
  champvar* storage = context->GetVariableValue(pointer.GetScope(), pointer.GetTokenName(), pointer.GetOwner());
  if (!storage) return -1;
  return SetArrayCVElem(*storage, pointer.GetIndex1(), pointer.GetIndex2(), value, kSetHandOver | kSetConvert);
}

}  // namespace q7
