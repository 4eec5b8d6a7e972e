#include "app/processes/IQ7Pasteboard.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IQ7Pasteboard*> sPublic{nullptr};
std::atomic<IQ7DragContext*> sDrag{nullptr};
}  // namespace

IQ7Pasteboard* IQ7Pasteboard::GetPublic() { return sPublic.load(std::memory_order_acquire); }
void IQ7Pasteboard::SetPublic(IQ7Pasteboard* pasteboard) { sPublic.store(pasteboard, std::memory_order_release); }

IQ7DragContext* IQ7DragContext::GetCurrent() { return sDrag.load(std::memory_order_acquire); }
void IQ7DragContext::SetCurrent(IQ7DragContext* drag) { sDrag.store(drag, std::memory_order_release); }

}  // namespace q7
