#include "language/engine/context/IMethodInterpreter.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IMethodInterpreter*> gInterpreter{nullptr};
}

IMethodInterpreter* GetMethodInterpreter() { return gInterpreter.load(std::memory_order_acquire); }
void SetMethodInterpreter(IMethodInterpreter* interpreter) {
  gInterpreter.store(interpreter, std::memory_order_release);
}

}  // namespace q7
