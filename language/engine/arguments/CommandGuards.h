// The checks a command makes before doing its work: whether it may open a modal dialog
// now, whether the database it runs in may run it at all (components without access to
// their host, remote clients), and the engine's deferred work before semaphore commands.
// A guard that answers false has raised its error (except for the silent drag case); the
// command stops without doing its work.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

constexpr sWORD kErrQ7_ForbiddenFromComponent = -10511;
constexpr sWORD kErrQ7_ForbiddenFromRemote = -10513;
constexpr sWORD kErrQ7_NoModalDialogNow = 79;
// The frame's origin code of a method run for a drag over.
constexpr uint32_t kOriginDragOver = 21;

bool IsModalDialogOK(runtimeq7Link* link);
// -10511 naming the command for a component without unrestricted access to its host.
bool CheckForbiddenCommandFromComponent(runtimeq7Link* link);
// -10513 naming the command in a database opened remotely.
bool CheckForbiddenCommandFromRemote(runtimeq7Link* link);
void SyncThingsToForget(runtimeq7Link* link);

}  // namespace q7
