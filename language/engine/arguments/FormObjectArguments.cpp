#include "language/engine/arguments/FormObjectArguments.h"

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/TableArguments.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

namespace {

// The form the frame runs for: frames carry none yet.
void* _FormOfFrame(const calcblock*) { return nullptr; }

sWORD _CurrentTable(const runtimeq7Link* link) { return link->fFrame ? link->fFrame->fTable : sWORD(0); }

}  // namespace

VFormObjectRef* ParseFirstFormObjectRefParam(runtimeq7Link* link, sLONG* outNext) {
  if (outNext) *outNext = 1;
  if (link->fArgumentCount < 1) return nullptr;
  if (GetSymbolParam(link, 1) >= 0) {
    vkit::VString name;
    GetStringParam(link, 2, name);
    if (outNext) *outNext = 3;
    return VFormObjectRef::CreateByName(name);
  }
  if (outNext) *outNext = 2;
  return VFormObjectRef::CreateByOperand(GetOperandArgument(link, 1), _CurrentTable(link));
}

VFormObjectRef* RetainFindFirstFormObjectRef(runtimeq7Link* link, void** outFirstObject, sLONG* ioIndex) {
  if (outFirstObject) *outFirstObject = nullptr;
  if (!_FormOfFrame(link->fFrame)) return nullptr;
  champoper_runtime* operand = nullptr;
  vkit::VString name;
  const sLONG index = ioIndex ? *ioIndex : 0;
  const sLONG next = GetActionTarget(link, index, &operand, name);
  if (ioIndex) *ioIndex = next;
  return operand ? VFormObjectRef::CreateByOperand(operand, _CurrentTable(link)) : VFormObjectRef::CreateByName(name);
}

void* FindFirstFormObject(runtimeq7Link* link, sLONG* ioIndex) {
  void* object = nullptr;
  vkit::VRefPtr<VFormObjectRef> ref = vkit::AdoptRef(RetainFindFirstFormObjectRef(link, &object, ioIndex));
  return object;
}

}  // namespace q7
