// Window and application services of the legacy layer.
#pragma once

#include "app/processes/IQ7WindowServices.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// The height of the menu bar.
inline int menuHeight() { return 22; }
// The window height global, sign-extended.
int windowheight();

// When a database is open: its name followed by item 3 of list 121 of the built-in
// dialogs database; otherwise the text is left unchanged.
void BuildWindowDatabaseName(vkit::VString& ioText);
// Whether icons may be selected in the window: never while the application is in the
// background; for a window, when it is the front document window and handles menus; for
// no window, when the front process is the running one.
bool okselecticon(WindowRef window);

// Has the database engine flush (nothing when the application has no engine).
void flush_all();
// Reloads the database parameters when a database runs as an application.
void reloadparam();

}  // namespace q7
