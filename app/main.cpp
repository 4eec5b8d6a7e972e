// Entry of the Q7 program. The one place where the program is wired: the layers above
// the shell install here what the shell's slots call (app/README.md lists every slot and
// who fills it).
#include "app/Q7QuitSignals.h"
#include "app/VQ7Application.h"
#include "database/application/CurrentUser.h"
#include "database/application/StartupRun.h"
#include "database/launch/LaunchSequence.h"

int main(int argc, char** argv) {
  q7::InstallDatabaseStarter();
  q7::InstallStartupChoice();
  q7::InstallApplicationHooks();
  q7::VQ7Application application;
  application.SetCommandLine(argc, argv);
  // The toolbox's initialisation option of the program. A failed initialisation has set
  // the exit status (1 without the 'LDAP' component).
  if (!application.Init(700)) return application.GetExitStatus() ? application.GetExitStatus() : 1;
  // SIGINT and SIGTERM only wake the main loop, which posts the quit; SIGPIPE is ignored.
  q7::InstallQuitSignals();
  return application.Run();
}
