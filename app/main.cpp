// Entry of the Q7 program.
#include "app/VQ7Application.h"
#include "database/application/StartupRun.h"
#include "database/launch/LaunchSequence.h"

int main(int argc, char** argv) {
  q7::InstallDatabaseStarter();
  q7::InstallStartupChoice();
  q7::VQ7Application application;
  application.SetCommandLine(argc, argv);
  // The toolbox's initialisation option of the program.
  if (!application.Init(700)) return 1;
  return application.Run();
}
