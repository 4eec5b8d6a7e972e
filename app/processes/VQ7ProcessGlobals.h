// Process numbers and the legacy layer's process-wide globals. A language process is
// run by one thread; the thread announces its process number when it starts running it.
// The thread that started the program is the main task, process 0.
#pragma once

#include <cstdint>

namespace q7 {

// No language process.
constexpr int kNoProcess = -1;

// Marks the calling thread as running the language process of that number
// (kNoProcess: none). The main task is process 0 without asking.
void SetCurrentThreadProcessNumber(int processNumber);
// The process number of the calling thread: 0 for the main task, the process number for
// a thread running a language process, kNoProcess for any other thread.
int GetCurrentThreadProcessNumber();
// Whether the calling thread is the program's main task.
bool IsMainTask();

// Globals of the legacy layer, set by the application and process layers.
extern int theprocessid;      // the number of the running process
extern int structprocess;     // the Design environment's process (kNoProcess: none)
extern bool enback;           // the application is in the background
extern bool application;      // the program runs a database as an application
extern int16_t wheight;       // the window height

}  // namespace q7
