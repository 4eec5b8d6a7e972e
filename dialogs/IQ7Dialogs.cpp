#include "dialogs/IQ7Dialogs.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IQ7DialogManager*> sManager{nullptr};
}

IQ7DialogManager* IQ7DialogManager::Get() { return sManager.load(std::memory_order_acquire); }
void IQ7DialogManager::Install(IQ7DialogManager* manager) { sManager.store(manager, std::memory_order_release); }

}  // namespace q7
