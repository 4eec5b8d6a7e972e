#include "platform/bedrock/errors/VErrorContext.h"

namespace vkit {

bool VErrorContext::Find(VError error) const {
  for (auto& e : fErrors)
    if (e->GetError() == error) return true;
  return false;
}

VErrorTaskContext::VErrorTaskContext() { fContexts.emplace_back(AdoptRef(new VErrorContext(true, false))); }

namespace {
thread_local VErrorTaskContext* tCurrentContext = nullptr;
}  // namespace

VErrorTaskContext* VErrorTaskContext::GetCurrent() {
  if (VErrorTaskContext* context = tCurrentContext) return context;
  thread_local VErrorTaskContext sThreadContext;
  return &sThreadContext;
}

void VErrorTaskContext::SetCurrent(VErrorTaskContext* context) { tCurrentContext = context; }

void VErrorTaskContext::PopContext() {
  if (fContexts.size() <= 1) return;
  VRefPtr<VErrorContext> inner = fContexts.back();
  fContexts.pop_back();
  if (inner->KeepsForParent())
    for (auto& e : inner->GetErrors()) fContexts.back()->PushError(e.Get());
}

bool VErrorTaskContext::IsSilent() const {
  for (auto& c : fContexts)
    if (c->IsSilent()) return true;
  return false;
}

VError PushErrorAndRelease(VErrorBase* error) {
  if (!error) return VE_OK;
  VError code = error->GetError();
  VErrorTaskContext::GetCurrent()->GetLastContext()->PushError(error);
  error->Release();
  return code;
}

VError _ThrowError(VError error) { return error == VE_OK ? VE_OK : PushErrorAndRelease(new VErrorBase(error)); }

VError ThrowError(VError error, const VString& p1, const VString& p2, const VString& p3) {
  if (error == VE_OK) return VE_OK;
  auto* e = new VErrorBase(error);
  if (!p1.IsEmpty()) e->SetParameter(VString("p1"), p1);
  if (!p2.IsEmpty()) e->SetParameter(VString("p2"), p2);
  if (!p3.IsEmpty()) e->SetParameter(VString("p3"), p3);
  return PushErrorAndRelease(e);
}

VError GetLastError() { return VErrorTaskContext::GetCurrent()->GetLastContext()->GetLastErrorCode(); }

StErrorContextInstaller::StErrorContextInstaller(bool keepForParent, bool silent)
    : fContext(AdoptRef(new VErrorContext(keepForParent, silent))) {
  VErrorTaskContext::GetCurrent()->PushContext(fContext.Get());
}

StErrorContextInstaller::StErrorContextInstaller(VError filtered1, VError filtered2, bool silent)
    : StErrorContextInstaller(true, silent) {
  fFiltered[0] = filtered1;
  fFiltered[1] = filtered2;
}

StErrorContextInstaller::~StErrorContextInstaller() {
  if (fFiltered[0] != VE_OK || fFiltered[1] != VE_OK) {
    // Keep what is not filtered: rebuild the list without the filtered codes.
    std::vector<VRefPtr<VErrorBase>> kept;
    for (auto& e : fContext->GetErrors())
      if (e->GetError() != fFiltered[0] && e->GetError() != fFiltered[1]) kept.push_back(e);
    fContext->Clear();
    for (auto& e : kept) fContext->PushError(e.Get());
  }
  VErrorTaskContext* task = VErrorTaskContext::GetCurrent();
  if (task->GetLastContext() == fContext.Get()) task->PopContext();
}

}  // namespace vkit
