// How the program is asked to quit from outside. SIGINT and SIGTERM (a service manager's
// stop) only write to an eventfd: a handler may do nothing more than that safely. The main
// loop reads the eventfd between turns (TakeQuitSignal) and then posts the quit itself.
// SIGPIPE is ignored, so that a write to a closed socket or pipe does not end the program.
#pragma once

namespace q7 {

// Installs the handlers once for the program; false when the eventfd cannot be made (the
// handlers are then not installed and the signals keep their default effect).
bool InstallQuitSignals();
// True once for each batch of signals received since the last call; never blocks.
bool TakeQuitSignal();

// The quit request the main loop posts and the first process serves until: it sets the
// legacy flag `quitglobal` (read on the main thread only).
void RequestQuit();
bool IsQuitRequested();
// A restart runs the loop again: the request of the previous turn is forgotten.
void ClearQuitRequest();

}  // namespace q7
