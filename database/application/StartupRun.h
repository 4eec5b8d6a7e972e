// What the program runs once its command line is read: the language's command catalogue
// read, the application database the command line names opened, its first process started
// as process 1 of the process layer ("On Startup" run unless the start-up parameters skip
// it, then "On Exit", as the program quits: no window or event runs between them), then
// the database closed. The program's exit status: 0 opened and closed, 1 nothing opened or
// the first process could not start (the errors are printed on the standard error, a
// database method's as its "Q7RT" error with the method's name), 3 a restart with other
// start-up parameters was asked (printed).
#pragma once

#include <functional>

#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VDatabaseStartupParameters;
class VQ7Database_application_impl;

// The layer that decides what to open installs these: the start-up parameters (a new
// reference, or null with the problem), and the guarded open. Without them the command
// line's structure or shortcut opens as it stands.
struct StartupChoiceHooks {
  std::function<VDatabaseStartupParameters*(const vkit::VJSONObject*, vkit::VString&)> fChoose;
  std::function<vkit::VRefPtr<VQ7Database_application_impl>(VDatabaseStartupParameters*)> fOpen;
};
void SetStartupChoiceHooks(StartupChoiceHooks hooks);

// The first process over the open database, from its start to the program's quit: 0, or
// 1 when it cannot start.
int RunFirstProcess(VQ7Database_application_impl* database);

int RunStartupDatabase(const vkit::VJSONObject* commandLineValues);
// Installs RunStartupDatabase as the application's database starter.
void InstallDatabaseStarter();

}  // namespace q7
