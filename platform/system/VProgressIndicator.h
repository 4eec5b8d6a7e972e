// Progress of a long operation: nested sessions, each with a message, a value, a maximum and
// whether the user may stop it. Any thread may report progress or ask to stop; an observer
// (a window, a console) is told of every change. Thread-safe.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/system/VProgressSessionInfo.h"

namespace vkit {

class VProgressIndicator : public VRefCountedObject {
 public:
  using Observer = std::function<void(const VProgressSessionInfo&)>;

  VProgressIndicator() = default;

  // Begins a session inside the current one (or the outermost one). A maximum of -1 means
  // the amount of work is not known.
  void BeginSession(sLONG8 inMaxValue, const VString& inMessage, bool inCanInterrupt = false);
  // Ends the innermost session; an end without a session is ignored.
  void EndSession();
  sLONG GetSessionCount() const;

  // On the innermost session. Each answers false once the user asked to stop, so that a loop
  // can write `if (!progress.Increment()) break;`.
  bool SetMessage(const VString& inMessage);
  bool SetMaxValue(sLONG8 inMaxValue);
  bool Progress(sLONG8 inValue);
  bool Increment(sLONG8 inBy = 1);

  // Asks the work to stop (from any thread). Honoured only while the innermost session may be
  // interrupted; answers whether it was.
  bool UserStop();
  bool IsInterrupted() const { return fStopRequested.load(std::memory_order_acquire) != 0; }
  // Changes when the outermost session begins and when it ends.
  uLONG GetSessionStamp() const { return fSessionStamp.load(std::memory_order_acquire); }

  void SetTitle(const VString& inTitle);
  VString GetTitle() const;

  void GetProgressInfo(VProgressSessionInfo& outInfo) const;
  // Called, outside the indicator's lock, on the thread that made the change.
  void SetObserver(Observer inObserver);

 protected:
  ~VProgressIndicator() override = default;
  // Hooks for indicators with a user interface; called outside the lock.
  virtual void DoBeginSession(sLONG inSessionCount) {}
  virtual void DoEndSession(sLONG inSessionCount) {}

 private:
  // Applies a change to the innermost session and tells the observer.
  template <class Change>
  bool _Change(Change inChange);
  void _Notify();

  mutable std::mutex fMutex;
  std::vector<VProgressIndicatorInfo> fSessions;
  VString fTitle;
  uLONG fChangeStamp = 0;
  std::atomic<uLONG> fSessionStamp{0};
  std::atomic<sLONG> fStopRequested{0};
  std::shared_ptr<Observer> fObserver;
};

}  // namespace vkit
