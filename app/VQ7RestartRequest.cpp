#include "app/VQ7RestartRequest.h"

#include <mutex>

namespace q7 {

using namespace vkit;

namespace {

struct Request {
  std::mutex fMutex;
  VRefPtr<VValueBag> fParameters;
  VString fReason;
};

Request& TheRequest() {
  static Request request;
  return request;
}

}  // namespace

void RequestRestart(const VValueBag& parameters, const VString& reason) {
  Request& r = TheRequest();
  std::lock_guard<std::mutex> lock(r.fMutex);
  r.fParameters = AdoptRef(parameters.Clone());
  r.fReason = reason;
}

VRefPtr<VValueBag> RetainRestartRequest(VString* outReason) {
  Request& r = TheRequest();
  std::lock_guard<std::mutex> lock(r.fMutex);
  if (!r.fParameters) return {};
  if (outReason) *outReason = r.fReason;
  return AdoptRef(r.fParameters->Clone());
}

void ClearRestartRequest() {
  Request& r = TheRequest();
  std::lock_guard<std::mutex> lock(r.fMutex);
  r.fParameters.Clear();
  r.fReason.Clear();
}

}  // namespace q7
