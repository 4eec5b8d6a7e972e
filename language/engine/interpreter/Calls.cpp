// Calls from formulas: project methods (arguments as parameter cells, $0 the result) and
// plug-in commands through the installed services (built-in commands: CommandCall.cpp).
#include <atomic>

#include "language/code/tokens/TokenStrings.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/context/VMethodCallSite.h"
#include "language/engine/interpreter/StackGuard.h"
#include "language/engine/interpreter/VContextInterpreterServices.h"
#include "language/engine/context/RuntimeLink.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

namespace {

std::atomic<IInterpreterServices*> gServices{nullptr};

// Argument blocks start with room for the result and 20 arguments and grow by 20.
constexpr size_t kFirstBlock = 21;
constexpr size_t kBlockStep = 20;

void _FreeCells(std::vector<champvar>& cells, size_t from) {
  for (size_t i = from; i < cells.size(); ++i) FreeCell(cells[i]);
}

}  // namespace

IInterpreterServices* GetInterpreterServices() {
  IInterpreterServices* services = gServices.load(std::memory_order_acquire);
  return services ? services : VContextInterpreterServices::Get();
}

IInterpreterServices* SetInterpreterServices(IInterpreterServices* services) { return gServices.exchange(services); }

const uint8_t* IInterpreterServices::GetCommandPrototype(sLONG number) {
  return VLegacyLanguage::Get()->GetCommandPrototype(number);
}

void IInterpreterServices::ArgumentKindsError(VDBLanguageContext* context, sWORD number, const uint8_t*, size_t) {
  ErrorRaised(context, number);
}

sWORD IInterpreterServices::CallProjectMethod(VDBLanguageContext* context, const vkit::VString& name, sLONG count,
                                              champvar* params) {
  vkit::VRefPtr<VQ7Tokens> code = FindProjectMethod(context, name);
  if (!code) return kErrQ7_MethodNotFound;
  return ExecuteProjectMethod(context, code.Get(), count, params);
}

sWORD VLineRunner::_DirectCall(cctLink& loop, const VMethodCallSite& site, sLONG count, champvar* params) {
  VDBLanguageContext* const context = loop.fContext;
  cctLink::Setup& setup = *loop.fSetup;
  // Deep recursion stops before the thread's stack does.
  if (!StackGuard::CanCallAbove(setup.fStackFloor, context->GetCallDepth())) return context->ExamineCallError(kErrQ7_StackFull);
  context->PushCallFrame(site.fMethodID);
  calcblock frame(context, count, params);
  calcblock* const caller = context->SwapCalcBlock(&frame);
  const sWORD r = RunCalledMethod(&frame, const_cast<VQ7Tokens*>(site.fCode), loop);
  context->SwapCalcBlock(caller);
  context->PopCallFrame();
  context->ThrowPendingErrorsAfterRun();
  return r == 0 ? 0 : context->ExamineCallError(r);
}

void calculLink::_EvaluateArguments(std::vector<champvar>& args) {
  if (_Peek()->GetKind() != pareng) return;
  _Next();
  do {
    if (args.size() == args.capacity()) args.reserve(args.size() + kBlockStep);
    args.emplace_back();
    champvar& cell = args.back();
    _Walk(cell, false);
    cell.fFlag = 0;
  } while (!_Failed() && fEndedOnSeparator);
}

sWORD calculLink::_CallProjectMethod(const uint8_t* name, champvar& result) {
  result.fKind = kCV_Undefined;
  result.fFlag = 0;
  VDBLanguageContext* context = fContext;
  std::vector<champvar> args;
  args.reserve(kFirstBlock);
  args.emplace_back();
  args[0].fKind = kCV_Undefined;
  args[0].fFlag = 0;
  _EvaluateArguments(args);
  if (!_Failed()) {
    for (size_t i = 1; i < args.size(); ++i) {
      if (args[i].GetKind() == kCV_Null) {
        _Syntax(84);
        break;
      }
    }
  }
  if (_Failed()) {
    _FreeCells(args, 0);
    return GetError();
  }
  vkit::VString methodName;
  TokenStringToVString(name, methodName);
  // The caller raises the error when the callee has not.
  const sWORD err = fServices->CallProjectMethod(context, methodName, sLONG(args.size() - 1), args.data());
  _FreeCells(args, 1);
  copy2cv(args[0], result);
  return err;
}

void calculLink::_CallPlugin(const uint8_t* name, champvar* result) {
  std::vector<champvar> args;
  _EvaluateArguments(args);
  if (!_Failed()) {
    vkit::VString n;
    TokenStringToVString(name, n);
    const sWORD err = fServices->CallPluginCommand(fContext, n, args.data(), sLONG(args.size()), result);
    if (err != 0) _Syntax(err);
  }
  _FreeCells(args, 0);
}

}  // namespace q7
