// Entry of the Q7 program.
#include "app/VQ7Application.h"

int main(int argc, char** argv) {
  q7::VQ7Application application;
  application.SetCommandLine(argc, argv);
  return application.Run();
}
