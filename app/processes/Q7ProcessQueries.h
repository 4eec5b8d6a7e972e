// Questions about processes and actions on them by number: find by name, type, whether the
// user may abort it, counting, waiting for its end, hiding, showing, bringing forward,
// tracing, and the list of every task of the program as JSON.
#pragma once

#include "app/processes/VQ7TaskConcrete.h"
#include "platform/bedrock/json/VJSONArray.h"

namespace q7 {

class IQ7Database;

vkit::sLONG FindQ7TaskByName(const vkit::VString& name);
taskusertype getprocesstype(vkit::sLONG number);
void settasktype(vkit::sLONG number, taskusertype type);
vkit::VRefPtr<VQ7TaskConcrete> GetTaskuserForTask(const vkit::VTask* task);
// The process when it still has that unique ID and is running its body.
vkit::VRefPtr<VQ7TaskConcrete> GetTaskuserForIndexAndID(vkit::sLONG number, vkit::uLONG uniqueID);
bool UserCanKillTask(taskusertype type);
vkit::sWORD CountUserProcesses();
void WaitTaskTermination(vkit::sLONG number, vkit::uLONG uniqueID);
vkit::sWORD HideQ7Task(vkit::sLONG number);
void ShowQ7Task(vkit::sLONG number);
void BringQ7TaskToFront(vkit::sLONG number, IQ7Database* database);
void traceProcess(vkit::sLONG number);
// One object per task: name, number, ID, visible, type, state, cpuUsage (percent of wall
// time since the process started), cpuTime (seconds), preemptive.
vkit::VRefPtr<vkit::VJSONArray> CreateProcessesJSONArray();
// The main thread's processor clock, read for the main task's entry.
void NoteMainThreadClock();

void SleepQ7Task(vkit::sLONG number, vkit::sLONG ms);
void FreezeQ7Task(vkit::sLONG number);
void AwakeQ7Task(vkit::sLONG number);

}  // namespace q7
