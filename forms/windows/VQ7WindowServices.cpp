#include "forms/windows/VQ7WindowServices.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IQ7WindowServices*> sServices{nullptr};
}

IQ7WindowServices* IQ7WindowServices::Get() { return sServices.load(std::memory_order_acquire); }
void IQ7WindowServices::Install(IQ7WindowServices* services) { sServices.store(services, std::memory_order_release); }

}  // namespace q7
