// The utility process: a cooperative process started on demand to run work that has no
// process of its own (files dropped on the application, the notices that the application
// went to the background or came back, which run database method 14). It ends by itself
// after 10 minutes without activity.
#pragma once

#include "app/processes/VQ7TaskConcrete.h"

namespace q7 {

// The utility process's number, -1 while it does not run.
extern std::atomic<vkit::sLONG> gUtilityTaskPID;

constexpr vkit::sWORD kDatabaseMethod_OnSystemEvent = 14;
constexpr vkit::OsType kCommand_ApplicationToBackground = vkit::FourCC("ApMB");
constexpr vkit::OsType kCommand_ApplicationToForeground = vkit::FourCC("ApMF");

// Starts the utility process when it does not run, a database runs and no quit is under
// way; answers its number (-1 when none).
vkit::sLONG LaunchUtilityTask();
vkit::sWORD UtilityTaskProc(VQ7TaskConcrete* process, vkit::IRefCountable* parameter);
void KillUtilityTask();

// Entries for callers that report events to the system log: nothing is logged.
void InitLogger(const vkit::uBYTE* name, const vkit::uBYTE* version);
void DeinitLogger();
void LogEvent(vkit::sLONG kind, ...);

}  // namespace q7
