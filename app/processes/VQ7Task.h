// A language process: one object bound to one toolbox task, which runs as a cooperative
// fiber on the main thread or as a preemptive thread. It carries the process's number and
// unique ID, type, start state, body, language context, login token, worker and the
// requests other processes address to it (abort, freeze, sleep).
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "app/processes/IQ7LanguageContext.h"
#include "app/processes/Q7ProcessConstants.h"
#include "app/processes/VTaskStartupOptions.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VCriticalSection.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {

class VQ7TaskConcrete;
class VQ7Worker;

// A resource-change notification queued for a process.
using Q7ResNotificationProc = void (*)(vkit::uLONG, vkit::sLONG, vkit::sWORD);

class VQ7Task : public vkit::VRefCountedObject {
 public:
  // What the process runs, given the process and its start parameter.
  using Body = std::function<vkit::sWORD(VQ7TaskConcrete* process, vkit::IRefCountable* parameter)>;

  vkit::sLONG GetProcessNumber() const { return fProcessNumber; }
  vkit::uLONG GetUniqueID() const { return fUniqueID; }
  taskusertype GetType() const { return fType.load(std::memory_order_relaxed); }
  void SetType(taskusertype type) { fType.store(type, std::memory_order_relaxed); }
  vkit::sLONG GetStartState() const { return fStartState.load(std::memory_order_acquire); }
  void SetStartState(vkit::sLONG state) { fStartState.store(state, std::memory_order_release); }
  vkit::VTask* GetTask() const { return fTask.Get(); }
  bool IsPreemptive() const { return fTask && fTask->IsPreemptive(); }
  bool IsDead() const { return !fTask || fTask->GetState() == vkit::TS_DEAD; }
  VTaskStartupOptions* GetStartupOptions() const { return fStartupOptions.Get(); }
  vkit::IRefCountable* GetStartParameter() const { return fStartParameter.Get(); }
  const Body& GetBody() const { return fBody; }
  vkit::VRefPtr<VQ7Worker> RetainWorker() const;
  void SetWorker(VQ7Worker* worker);

  // The process's language context, none until the database creates it at start.
  vkit::VRefPtr<IQ7LanguageContext> RetainLanguageContext() const;
  void SetLanguageContext(IQ7LanguageContext* context);
  bool HasLanguageContext() const;
  // The context another caller may use: none for a preemptive process, and none when the
  // caller is a preemptive thread other than the main task.
  vkit::VRefPtr<IQ7LanguageContext> RetainFiberLanguageContext() const;

  // The identity of the user who runs the process (one reference for the caller).
  vkit::VRefPtr<vkit::IRefCountable> GetLoginToken() const;
  void SetLoginToken(vkit::IRefCountable* token);

  // Requests from other processes, taken by the process between statements.
  void Abort();
  void AskToSleep(vkit::sLONG ms);
  void AskToFreeze();
  vkit::sLONG GetRequests() const { return fRequests.load(std::memory_order_acquire); }
  // The word itself, for a loop that reads it in place between statements.
  const std::atomic<vkit::sLONG>& GetRequestWord() const { return fRequests; }

  void PostResourceNotification(Q7ResNotificationProc proc, vkit::uLONG a, vkit::sLONG b, vkit::sWORD c);

  bool IsHidden() const { return fHidden.load(std::memory_order_relaxed); }
  void SetHidden(bool hidden) { fHidden.store(hidden, std::memory_order_relaxed); }

  // A method process answers these as a plain process would.
  bool IsStoredProcedure() const { return false; }
  vkit::sLONG GetClientID() const { return 0; }

 protected:
  VQ7Task(vkit::sLONG number, vkit::VTask* task, Body body, taskusertype type, vkit::IRefCountable* token,
          VTaskStartupOptions* options, vkit::IRefCountable* parameter, VQ7Worker* worker);
  ~VQ7Task() override;

  bool _TakeRequest(vkit::sLONG bit);
  void _ReleaseStartParameter();

  struct ResNotification {
    Q7ResNotificationProc fProc;
    vkit::uLONG fA;
    vkit::sLONG fB;
    vkit::sWORD fC;
  };

  const vkit::sLONG fProcessNumber;
  const vkit::uLONG fUniqueID;
  std::atomic<taskusertype> fType;
  std::atomic<vkit::sLONG> fStartState{kStartState_Starting};
  vkit::VRefPtr<vkit::VTask> fTask;
  vkit::VRefPtr<VTaskStartupOptions> fStartupOptions;
  vkit::VRefPtr<vkit::IRefCountable> fStartParameter;
  Body fBody;
  std::atomic<vkit::sLONG> fSleepDuration{0};
  std::atomic<vkit::sLONG> fRequests{0};
  vkit::VRefPtr<VQ7Worker> fWorker;
  std::atomic<bool> fHidden{false};
  mutable vkit::VCriticalSection fLock;  // guards what follows
  vkit::VRefPtr<IQ7LanguageContext> fLanguageContext;
  vkit::VRefPtr<vkit::IRefCountable> fLoginToken;
  std::vector<ResNotification> fResourceNotifications;

  static std::atomic<vkit::uLONG> sUniqueIDCounter;
};

}  // namespace q7
