// Constants of the language's processes: process types, start flags, start states and the
// request bits other processes set on a process.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// Process type (taskusertype): which component started the process.
using taskusertype = vkit::sLONG;

constexpr taskusertype kTaskType_FirstProcess = -1;
constexpr taskusertype kTaskType_MenuMethod = 2;
constexpr taskusertype kTaskType_ExecuteMethodDialog = 3;
constexpr taskusertype kTaskType_NewProcess = 4;
constexpr taskusertype kTaskType_Worker = 5;
constexpr taskusertype kTaskType_Web = -3;
constexpr taskusertype kTaskType_Utility = -7;
constexpr taskusertype kTaskType_EventCatcher = -8;
constexpr taskusertype kTaskType_PlugIn = -9;
constexpr taskusertype kTaskType_ResourceFolderUpdate = -10;
constexpr taskusertype kTaskType_ClientPolling = -14;
constexpr taskusertype kTaskType_ExitMethod = -16;
constexpr taskusertype kTaskType_Backup = -19;
constexpr taskusertype kTaskType_Restore = -21;
constexpr taskusertype kTaskType_VerifyCompact = -22;
constexpr taskusertype kTaskType_ComponentBridge = -24;
constexpr taskusertype kTaskType_Timer = -25;
constexpr taskusertype kTaskType_Monitor = -30;

// Start flags of VTaskStartupOptions.
constexpr vkit::uLONG kStartFlag_EngineContextFlag = 0x01;  // handed to the database with the engine context
constexpr vkit::uLONG kStartFlag_BaseWindow = 0x02;
constexpr vkit::uLONG kStartFlag_BaseContext = 0x04;
constexpr vkit::uLONG kStartFlag_LanguageContexts = 0x08;
constexpr vkit::uLONG kStartFlag_Trace = 0x10;
constexpr vkit::uLONG kStartFlag_NoResourceFile = 0x20;
constexpr vkit::uLONG kStartFlag_WaitForStart = 0x40;
constexpr vkit::uLONG kStartFlag_Preemptive = 0x80;

// Start state of a process.
constexpr vkit::sLONG kStartState_Starting = 0;
constexpr vkit::sLONG kStartState_Failed = 1;
constexpr vkit::sLONG kStartState_Running = 2;
constexpr vkit::sLONG kStartState_Finished = 3;

// Request bits (bit numbers, as set with an atomic test-and-set).
constexpr vkit::sLONG kRequestBit_Abort = 1;
constexpr vkit::sLONG kRequestBit_FreezeOrSleep = 2;

// The toolbox task's user state while a process waits.
constexpr vkit::sLONG kUserState_Sleeping = 1;
constexpr vkit::sLONG kUserState_Frozen = 2;
constexpr vkit::sLONG kUserState_WaitingForEvent = 3;
constexpr vkit::sLONG kUserState_WaitingForSemaphore = 7;

// Kind tag of the toolbox task of every language process; its kind data is the number.
constexpr vkit::OsType kQ7TaskKindTag = vkit::FourCC("q7ut");

// One tick is a sixtieth of a second.
constexpr vkit::sLONG8 TicksToMs(vkit::sLONG8 ticks) { return ticks * 1000 / 60; }
constexpr vkit::sLONG8 MsToTicks(vkit::sLONG8 ms) { return ms * 60 / 1000; }

}  // namespace q7
