// A worker: the message queue of a language process. Messages (method calls) are posted by
// any process or thread and executed one after the other, in posting order, by the worker's
// process in its own language context. Persistent workers are registered by name and launch
// their process on demand; private workers serve the one process started for a method;
// volatile workers serve an existing process.
#pragma once

#include <deque>
#include <memory>

#include "app/processes/VQ7WorkerMessage.h"
#include "app/processes/VTaskStartupParameters_q7method.h"
#include "platform/bedrock/tasks/VCriticalSection.h"
#include "platform/bedrock/tasks/VSyncEvent.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Task;
class VQ7TaskConcrete;

class VQ7Worker : public vkit::VRefCountedObject {
 public:
  // A volatile worker for an existing process, named after its task.
  explicit VQ7Worker(VQ7TaskConcrete* process);
  // A persistent or private worker; a method gives the start parameters of its processes.
  VQ7Worker(const vkit::VString& name, IQ7MethodInfo* method, bool persistent, vkit::IRefCountable* remoteUser);
  ~VQ7Worker() override;

  const vkit::VString& GetName() const { return fName; }
  bool IsPersistent() const { return fPersistent; }
  VTaskStartupParameters_q7method* GetStartupParameters() const { return fStartupParameters.Get(); }
  // Set while messages are pending.
  vkit::VSyncEvent* GetMessageEvent() { return &fMessageEvent; }

  // Appends (the worker takes a reference) and wakes the worker's process.
  void PostMessage(VQ7WorkerMessage* message);
  vkit::VRefPtr<VQ7WorkerMessage> PopMessage();
  bool HasPendingMessage();
  // Executes the pending messages in the context (the current process's when none);
  // answers the error that stopped the run, or 0.
  vkit::sWORD ExecuteMessages(IQ7LanguageContext* context);
  // The body of a process launched for the worker.
  vkit::sWORD Run(VQ7TaskConcrete* process);
  // Launches a process for a persistent worker that has messages and none.
  void CreateTaskIfNecessary();
  bool CanRecycle();
  void PurgeMessages();
  void SetRunningTask(VQ7TaskConcrete* process);
  VQ7TaskConcrete* GetRunningTask();
  void StopPersistentWorkerTask();
  bool IsStopRequested();
  bool IsLaunching();
  // The process holding the worker ends; outForget: unregister the worker.
  void TaskWillDie(VQ7Task* process, bool& outForget);

 private:
  void _PurgeLocked();
  void _RunEventLoopOnce();

  vkit::VString fName;
  bool fPersistent;
  std::deque<vkit::VRefPtr<VQ7WorkerMessage>> fMessages;
  vkit::VSyncEvent fMessageEvent;
  vkit::VCriticalSection fLock;
  vkit::VRefPtr<VTaskStartupParameters_q7method> fStartupParameters;
  VQ7TaskConcrete* fRunningTask = nullptr;
  bool fLaunching;
  bool fStopRequested = false;
  bool fPurgeOnStop = false;
};

}  // namespace q7
