#include "dialogs/IQ7FileDialogs.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IQ7FileDialogs*> sDialogs{nullptr};
}

IQ7FileDialogs* IQ7FileDialogs::Get() { return sDialogs.load(std::memory_order_acquire); }
void IQ7FileDialogs::Install(IQ7FileDialogs* dialogs) { sDialogs.store(dialogs, std::memory_order_release); }

}  // namespace q7
