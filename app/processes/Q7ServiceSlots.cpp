// The installable slots of the services other subsystems give the process layer.
#include <atomic>

#include "app/processes/IQ7EventPump.h"
#include "app/processes/IQ7ProcessHooks.h"
#include "app/processes/IQ7WindowServices.h"
#include "app/processes/VQ7RunLoopEventPump.h"

namespace q7 {

namespace {
std::atomic<IQ7WindowServices*> sWindowServices{nullptr};
IQ7ProcessHooks sNeutralHooks;
std::atomic<IQ7ProcessHooks*> sHooks{&sNeutralHooks};
VQ7RunLoopEventPump sRunLoopPump;
std::atomic<IQ7EventPump*> sPump{&sRunLoopPump};
}  // namespace

IQ7WindowServices* IQ7WindowServices::Get() { return sWindowServices.load(std::memory_order_acquire); }
void IQ7WindowServices::Set(IQ7WindowServices* services) { sWindowServices.store(services, std::memory_order_release); }

IQ7ProcessHooks* IQ7ProcessHooks::Get() { return sHooks.load(std::memory_order_acquire); }
void IQ7ProcessHooks::Set(IQ7ProcessHooks* hooks) {
  sHooks.store(hooks ? hooks : &sNeutralHooks, std::memory_order_release);
}

IQ7EventPump* IQ7EventPump::Get() { return sPump.load(std::memory_order_acquire); }
void IQ7EventPump::Set(IQ7EventPump* pump) { sPump.store(pump ? pump : &sRunLoopPump, std::memory_order_release); }

}  // namespace q7
