#include "dialogs/VQ7DialogService.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<IQ7DialogService*> sService{nullptr};
}

IQ7DialogService* IQ7DialogService::Get() { return sService.load(std::memory_order_acquire); }
void IQ7DialogService::Install(IQ7DialogService* service) { sService.store(service, std::memory_order_release); }

void Q7Alert(const vkit::VString& text, WindowRef parent) {
  if (IQ7DialogService* service = IQ7DialogService::Get()) service->Alert(text, parent);
}

bool Q7Confirm(const vkit::VString& formName, const vkit::VString& message, WindowRef parent) {
  IQ7DialogService* service = IQ7DialogService::Get();
  return service && service->RunConfirmation(formName, message, parent);
}

bool Q7AskYesNo(const vkit::VString& message, const vkit::VString& explanation, WindowRef parent) {
  IQ7DialogService* service = IQ7DialogService::Get();
  return service && service->AskYesNo(message, explanation, parent);
}

}  // namespace q7
