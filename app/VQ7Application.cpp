#include "app/VQ7Application.h"

#include <cstdio>

#include "app/VQ7CommandLine.h"

namespace q7 {

using namespace vkit;

VQ7Application::VQ7Application() { SetProductName(VString("Q7")); }

VString VQ7Application::GetVersionText() const { return GetProductName() + VString(" ") + GetVersion(); }

sLONG VQ7Application::DoParseCommandLine(VCommandLineParser& parser) {
  return ParseQ7CommandLine(parser, GetVersionText(), fCommandLineValues);
}

void VQ7Application::DoRun() {
  // Opening a database and the main loop come with the start-up work; until then the
  // program says so and ends with a failure status rather than pretending to run.
  std::fprintf(stderr, "Q7: opening a database is not built yet\n");
  SetExitStatus(1);
}

}  // namespace q7
