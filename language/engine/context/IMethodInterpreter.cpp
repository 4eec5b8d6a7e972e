#include "language/engine/context/IMethodInterpreter.h"

#include <atomic>

#include "language/engine/interpreter/VInterpretedMethodRunner.h"

namespace q7 {

namespace {
std::atomic<IMethodInterpreter*> gInterpreter{nullptr};
}

IMethodInterpreter* GetMethodInterpreter() {
  IMethodInterpreter* installed = gInterpreter.load(std::memory_order_acquire);
  return installed ? installed : VInterpretedMethodRunner::Get();
}
void SetMethodInterpreter(IMethodInterpreter* interpreter) {
  gInterpreter.store(interpreter, std::memory_order_release);
}

}  // namespace q7
