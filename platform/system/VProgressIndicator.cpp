#include "platform/system/VProgressIndicator.h"

#include <algorithm>

namespace vkit {

Real VProgressSessionInfo::GetPercentDone() const {
  Real done = 0;
  for (auto it = fSessions.rbegin(); it != fSessions.rend(); ++it)
    done = it->fMaxValue > 0 ? std::clamp((Real(it->fValue) + done) / Real(it->fMaxValue), 0.0, 1.0) : 0.0;
  return done * 100;
}

void VProgressIndicator::BeginSession(sLONG8 inMaxValue, const VString& inMessage, bool inCanInterrupt) {
  sLONG count;
  {
    std::lock_guard lock(fMutex);
    if (fSessions.empty()) {
      fStopRequested.store(0, std::memory_order_release);
      fSessionStamp.fetch_add(1, std::memory_order_acq_rel);
    }
    fSessions.push_back({inMessage, 0, inMaxValue < 0 ? -1 : inMaxValue, inCanInterrupt});
    ++fChangeStamp;
    count = sLONG(fSessions.size());
  }
  DoBeginSession(count);
  _Notify();
}

void VProgressIndicator::EndSession() {
  sLONG count;
  {
    std::lock_guard lock(fMutex);
    if (fSessions.empty()) return;
    fSessions.pop_back();
    if (fSessions.empty()) fSessionStamp.fetch_add(1, std::memory_order_acq_rel);
    ++fChangeStamp;
    count = sLONG(fSessions.size());
  }
  DoEndSession(count);
  _Notify();
}

sLONG VProgressIndicator::GetSessionCount() const {
  std::lock_guard lock(fMutex);
  return sLONG(fSessions.size());
}

template <class Change>
bool VProgressIndicator::_Change(Change inChange) {
  {
    std::lock_guard lock(fMutex);
    if (fSessions.empty()) return !IsInterrupted();
    inChange(fSessions.back());
    ++fChangeStamp;
  }
  _Notify();
  return !IsInterrupted();
}

bool VProgressIndicator::SetMessage(const VString& inMessage) {
  return _Change([&](VProgressIndicatorInfo& s) { s.fMessage = inMessage; });
}

bool VProgressIndicator::SetMaxValue(sLONG8 inMaxValue) {
  return _Change([&](VProgressIndicatorInfo& s) { s.fMaxValue = inMaxValue < 0 ? -1 : inMaxValue; });
}

bool VProgressIndicator::Progress(sLONG8 inValue) {
  return _Change([&](VProgressIndicatorInfo& s) { s.fValue = inValue; });
}

bool VProgressIndicator::Increment(sLONG8 inBy) {
  return _Change([&](VProgressIndicatorInfo& s) { s.fValue += inBy; });
}

bool VProgressIndicator::UserStop() {
  {
    std::lock_guard lock(fMutex);
    if (fSessions.empty() || !fSessions.back().fInterruptible) return false;
    fStopRequested.store(1, std::memory_order_release);
    ++fChangeStamp;
  }
  _Notify();
  return true;
}

void VProgressIndicator::SetTitle(const VString& inTitle) {
  std::lock_guard lock(fMutex);
  fTitle = inTitle;
}

VString VProgressIndicator::GetTitle() const {
  std::lock_guard lock(fMutex);
  return fTitle;
}

void VProgressIndicator::GetProgressInfo(VProgressSessionInfo& outInfo) const {
  std::lock_guard lock(fMutex);
  outInfo.fSessions = fSessions;
  outInfo.fChangeStamp = fChangeStamp;
  outInfo.fStopRequested = IsInterrupted();
}

void VProgressIndicator::SetObserver(Observer inObserver) {
  std::lock_guard lock(fMutex);
  fObserver = inObserver ? std::make_shared<Observer>(std::move(inObserver)) : nullptr;
}

void VProgressIndicator::_Notify() {
  std::shared_ptr<Observer> observer;
  {
    std::lock_guard lock(fMutex);
    observer = fObserver;
  }
  if (!observer) return;
  VProgressSessionInfo info;
  GetProgressInfo(info);
  (*observer)(info);
}

}  // namespace vkit
