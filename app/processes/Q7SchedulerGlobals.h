// The legacy per-process globals that the cooperative scheduler installs before a process's
// turn and takes back after it, and the scheduler's own globals. Only the main thread reads
// and writes them (fibers run on the main thread).
#pragma once

#include <atomic>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class VQ7TaskConcrete;

extern VQ7TaskConcrete* curtu;  // the process whose turn it is
// Its error code. Each thread has its own (a preemptive process's thread keeps its own; the
// main thread's is swapped in and out with each cooperative turn).
extern thread_local vkit::sWORD erreure;
extern vkit::uBYTE escape;      // its escape flag
extern vkit::sWORD gCurResFile; // the current resource file (-1: none)

extern vkit::sLONG8 gProcessTimer;  // end of the running turn's slice (clock milliseconds)
extern vkit::sLONG gScheduler_level;  // nesting of scheduler code on the main thread
// Why the main thread last left scheduler code; read by other threads that want to wake it.
extern std::atomic<vkit::sLONG> gScheduler_Where;

// Statistics of the scheduler locations (published every 3 s while gShowFullCacheStats).
extern bool gShowFullCacheStats;
extern vkit::sLONG8 gSchedulerTime[6];   // microseconds per location in the last period
extern vkit::sLONG gSchedulerCalls[6];

extern vkit::sLONG priorityevent;             // process with the priority for events, -1 none
extern vkit::sLONG frontProcess;              // front process, -1 not known
extern vkit::sLONG gFrontProcessWhenNoWindow; // front process when the active window has no process
extern vkit::sWORD noDirectUpdate;            // global blocks of direct window updates
extern bool ProcessTrapped;                   // a process is trapped in an outside call
extern vkit::sLONG countDialPendantQuit;      // dialogs waiting for the quit
extern bool quitglobal;                       // the application is quitting
extern bool stopnewprocess;                   // the next method process starts under trace
extern vkit::sWORD applres;                   // the application's resource file

// Why the main thread left scheduler code (gScheduler_Where).
enum eExitSchedulerReason : vkit::sLONG {
  eSchedulerInside = 0,
  eSchedulerRunningProcess = 1,
  eSchedulerWaitingForSystem = 2,
};

}  // namespace q7
