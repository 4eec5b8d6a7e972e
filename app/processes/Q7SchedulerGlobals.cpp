#include "app/processes/Q7SchedulerGlobals.h"


namespace q7 {

VQ7TaskConcrete* curtu = nullptr;
thread_local vkit::sWORD erreure = 0;
vkit::uBYTE escape = 0;
vkit::sWORD gCurResFile = -1;

vkit::sLONG8 gProcessTimer = 0;
vkit::sLONG gScheduler_level = 0;
std::atomic<vkit::sLONG> gScheduler_Where{eSchedulerInside};
bool gShowFullCacheStats = false;
vkit::sLONG8 gSchedulerTime[6] = {};
vkit::sLONG gSchedulerCalls[6] = {};

vkit::sLONG priorityevent = -1;
vkit::sLONG frontProcess = -1;
vkit::sLONG gFrontProcessWhenNoWindow = 1;
vkit::sWORD noDirectUpdate = 1;  // initprocesses lifts this block
bool ProcessTrapped = false;
vkit::sLONG countDialPendantQuit = 0;
bool quitglobal = false;
bool stopnewprocess = false;
vkit::sWORD applres = -1;


}  // namespace q7
