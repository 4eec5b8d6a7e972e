// The first process of the program: process 1 of the process layer, started once the
// application database is open, with the database installed as the running one. It gets
// its engine, base and language contexts (the components' beside them) from the database
// as every process does; the database's "On Startup" method runs in it after the open and
// "On Exit" before the database closes.
#pragma once

#include <functional>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

class VDBLanguageContext;
class VQ7Database_application_impl;

// Database method numbers the first process runs.
constexpr vkit::sWORD kDatabaseMethodOnStartup = 1;
constexpr vkit::sWORD kDatabaseMethodOnExit = 3;

// How the first process's run ended: it could not start; it ended (every process gone);
// or the quit's deadlines passed with processes still running ("Tasks pending").
enum class FirstProcessEnd { NotStarted, Ended, TasksPending };

// Runs body in the first process, turning the main loop on the calling (main) thread until
// every process has ended. SIGINT and SIGTERM become the quit request between turns; once
// it is asked, the other processes are aborted and the quit's deadlines run (QuitDeadlines).
FirstProcessEnd ServeFirstProcess(VQ7Database_application_impl* database,
                                  const std::function<void(VDBLanguageContext*)>& body);

// In the first process, headless: waits, letting the other processes run, until the quit
// is asked (the application environment without windows).
void ServeUntilQuit();

// Runs body in the first process, turning the main loop on the calling (main) thread until
// every process has ended; false, with body not run, when the process could not start (its
// contexts could not be made). The process system lives for the call.
bool RunInFirstProcess(VQ7Database_application_impl* database, const std::function<void(VDBLanguageContext*)>& body);

// Runs database method `index` in the language context with no parameter: 0 when it is not
// defined or ended without error, else the language's error (the context's own is cleared).
vkit::sWORD RunDatabaseMethod(VQ7Database_application_impl* database, VDBLanguageContext* language,
                              vkit::sWORD index);

// Pushes the error a database method ended on as the "Q7RT" error of that number, with
// the method's name as "method_name", on the current error context.
void ThrowDatabaseMethodError(vkit::sWORD index, vkit::sWORD error);

// The path name of a database method ("onStartup", "onExit"...), empty outside 1 to 16.
const char* DatabaseMethodName(vkit::sWORD index);

}  // namespace q7
