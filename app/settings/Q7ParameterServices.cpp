#include "app/settings/IQ7ParameterServices.h"

#include <mutex>

namespace q7 {

namespace {
std::mutex sMutex;
Q7ParameterServices sServices;
}  // namespace

Q7ParameterServices GetQ7ParameterServices() {
  std::lock_guard lock(sMutex);
  return sServices;
}

void SetQ7ParameterServices(const Q7ParameterServices& services) {
  std::lock_guard lock(sMutex);
  sServices = services;
}

}  // namespace q7
