// Window arguments and results (a window is known to the language by an integer
// reference, 0 for none), the parent window of the dialogs commands open, and the
// clipboard the clipboard commands work on.
#pragma once

#include "app/processes/IQ7Pasteboard.h"
#include "app/processes/IQ7WindowServices.h"
#include "language/engine/context/RuntimeLink.h"

namespace q7 {

class VDBLanguageContext;

sLONG WindowToLanguageWindowID(WindowRef window);
// The window of the reference, 0 when no window has it.
WindowRef LanguageWindowIDToWindow(sLONG reference);
void returnWindowRef(runtimeq7Link* link, WindowRef window);
// The window a window command acts on by default: the top of the process's window stack
// (for the built-in dialogs database, the frame's form window).
WindowRef GetFrontMostQ7Window(runtimeq7Link* link);
// Argument n as a window reference (an external window's area when only that has it);
// without argument n, the front-most window. outReference: the reference read, or 0.
void GetWindowParam(runtimeq7Link* link, sLONG n, WindowRef& outWindow, sLONG* outReference = nullptr);
// The window a command's dialog is attached to as a sheet: a document window (level 1)
// of the form that the owner context's running frame shows; 0 otherwise.
WindowRef GetParentWindowForSheetWindow(VDBLanguageContext* context);
WindowRef GetParentWindowForSystemDialog(VDBLanguageContext* context);

// The pasteboard of the drag in progress, else the system clipboard (null without one).
IQ7Pasteboard* GetScrap();
// Asks the application to open the clipboard viewer.
void openscrap();
// Brings the open clipboard viewer to the front, or opens one.
void ShowClipboardDialog();

}  // namespace q7
