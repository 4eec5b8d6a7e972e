// The table of the language's processes by process number, and the registry of named
// workers. It creates processes (a toolbox task plus a VQ7TaskConcrete), hands cooperative
// ones to the scheduler and starts preemptive ones at once, runs the common entry of every
// process's task, forgets processes whose task died while keeping their names, and serves
// requests that freeze, put to sleep or wake a process.
#pragma once

#include <unordered_map>
#include <vector>

#include "app/processes/VQ7TaskConcrete.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/tasks/VCriticalSection.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class IQ7MethodInfo;
class VQ7Worker;

class VQ7TaskManager : public vkit::VObject {
 public:
  VQ7TaskManager();
  ~VQ7TaskManager() override;

  // The application's process manager (none before it is created).
  static VQ7TaskManager* Get();
  static void SetInstance(VQ7TaskManager* manager);

  // Creates a process; stackSize 0 takes the default of the type. With start flag 0x40 the
  // caller waits for the start and gets none when it failed. One reference for the caller.
  vkit::VRefPtr<VQ7TaskConcrete> CreateTask(VQ7Task::Body body, size_t stackSize, const vkit::VString& name,
                                            taskusertype type, VTaskStartupOptions* options,
                                            vkit::IRefCountable* token, vkit::IRefCountable* parameter,
                                            VQ7Worker* worker, vkit::uLONG* outUniqueID = nullptr);

  // The process of a number (a dead one is forgotten here), one reference, or none.
  vkit::VRefPtr<VQ7TaskConcrete> GetTask(vkit::sLONG number);
  // The name of a live or dead process, empty for anything else.
  vkit::VString GetTaskName(vkit::sLONG number);
  bool IsValidPID(vkit::sLONG number);
  // The token of the first live process that has one, in number order.
  vkit::VRefPtr<vkit::IRefCountable> RetainFirstLoginToken();
  vkit::sLONG GetGreatestPID();
  bool HasActiveTasks();
  vkit::sLONG CountActiveTasks();

  void SleepTask(vkit::sLONG number, vkit::sLONG ms);
  void FreezeTask(vkit::sLONG number);
  void AwakeTask(vkit::sLONG number);

  // Workers by name.
  void RegisterWorker(VQ7Worker* worker);
  void UnregisterWorker(VQ7Worker* worker);
  vkit::VRefPtr<VQ7Worker> RetainWorker(const vkit::VString& name);
  vkit::VRefPtr<VQ7Worker> RetainWorkerOrCreatePersistent(const vkit::VString& name, IQ7MethodInfo* method);
  vkit::VRefPtr<VQ7Worker> CreatePrivateWorker(const vkit::VString& name, IQ7MethodInfo* method,
                                               vkit::IRefCountable* remoteUser);
  vkit::VRefPtr<VQ7Worker> CreateVolatileWorkerForTask(VQ7Task* process);
  void ForgetAllWorkers();

  // The process bound to the calling task (borrowed), none for a task that is no process.
  static VQ7TaskConcrete* GetCurrentTask();
  // The task data key under which each process's task keeps its process.
  static vkit::VTaskDataKey GetTaskDataKey();

 private:
  void _PurgeDeadTasks();
  void _ForgetDead(vkit::sLONG number);
  void _TaskQ7Proc(vkit::VTask* task);

  vkit::VCriticalSection fTableLock;
  std::vector<vkit::VRefPtr<VQ7TaskConcrete>> fTable;  // slot 0 never holds a process
  std::vector<vkit::VString> fDeadNames;
  vkit::VCriticalSection fWorkerLock;
  std::unordered_map<std::u16string, vkit::VRefPtr<VQ7Worker>> fWorkers;
};

// Free functions over the application's process manager; neutral answers without one.
VQ7TaskConcrete* GetCurrentQ7Task();
vkit::VRefPtr<VQ7TaskConcrete> GetQ7Task(vkit::sLONG number);
bool IsValidTaskID(vkit::sLONG number);
vkit::sLONG GetGreatestQ7TaskID();
bool HasActiveQ7Tasks();
vkit::sLONG CountActiveQ7Tasks();
void GetTaskName(vkit::sLONG number, vkit::VString& outName);
// The process number of a toolbox task: 0 for the main task, the number for a process's
// task, -1 for any other task or none.
vkit::sLONG GetProcessNumberOfTask(const vkit::VTask* task);
// The login token to give a process the current code starts.
vkit::VRefPtr<vkit::IRefCountable> RetainCurrentLoginToken();

}  // namespace q7
