#include "database/CPseudoResManager.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<CPseudoResContainer*> sCurrent{nullptr};
}

CPseudoResContainer* CPseudoResManager::GetCurrentContainer() { return sCurrent.load(std::memory_order_acquire); }
void CPseudoResManager::SetCurrentContainer(CPseudoResContainer* container) {
  sCurrent.store(container, std::memory_order_release);
}

}  // namespace q7
