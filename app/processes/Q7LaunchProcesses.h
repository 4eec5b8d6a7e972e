// Starting language processes: NewQ7Task for a native body, LaunchMethodTask for a project
// method (through a private worker, as a fiber or a preemptive thread), and the start
// sequence every process runs on its own task around its body.
#pragma once

#include <memory>

#include "app/processes/IQ7MethodInfo.h"
#include "app/processes/IQ7ParameterList.h"
#include "app/processes/IQ7WindowServices.h"
#include "app/processes/VQ7TaskConcrete.h"

namespace q7 {

// 512 KiB for every type; the process table adds half of it and 128 KiB for the task.
size_t GetStackSizeFromTaskType(taskusertype type);

// A process running a native body; its number, or -1 when none was created.
vkit::sLONG NewQ7Task(VQ7Task::Body body, size_t stackSize, const vkit::VString& name, taskusertype type,
                      vkit::uLONG flags, vkit::IRefCountable* parameter, vkit::uLONG* outUniqueID = nullptr);
vkit::sLONG NewQ7Task(VQ7Task::Body body, size_t stackSize, const vkit::VString& name, taskusertype type,
                      VTaskStartupOptions* options, vkit::IRefCountable* token, vkit::IRefCountable* parameter,
                      vkit::uLONG* outUniqueID = nullptr);

// True only when the method may run in a preemptive thread: Unicode mode, not a remote
// client's database, marked preemptive, compiled, and reported thread-safe.
bool ShouldLaunchMethodInPreemptiveThread(IQ7MethodInfo* method);

// A process running a project method with its parameter list (cell 0 the result), taken
// over; its number, or -1.
vkit::sLONG LaunchMethodTask(IQ7MethodInfo* method, size_t stackSize, const vkit::VString& name, taskusertype type,
                             vkit::uLONG flags, std::unique_ptr<IQ7ParameterList> parameters,
                             vkit::uLONG* outUniqueID = nullptr, VQ7Task::Body body = nullptr,
                             vkit::IRefCountable* remoteUser = nullptr, const vkit::VUUID& sessionID = vkit::VUUID());

// The start sequence and the body, on the process's own task.
void TaskQ7Proc(VQ7TaskConcrete* process);
// The default body of a method process: runs its worker.
vkit::sWORD TaskQ7MethodProc(VQ7TaskConcrete* process, vkit::IRefCountable* parameter);

// The hidden base window of process n: cascaded by number, kept on the main screen.
Q7Rect ComputeBaseWindowRect(vkit::sLONG number, vkit::sWORD toolbarHeight, const Q7Rect& screen);

}  // namespace q7
