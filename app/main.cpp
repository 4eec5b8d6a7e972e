// Entry of the Q7 program.
#include <cstdio>

#include "app/VQ7CommandLine.h"
#include "app/VQ7Version.h"

int main(int argc, char** argv) {
  vkit::VCommandLineParser parser(argc, argv);
  vkit::VRefPtr<vkit::VJSONObject> values;
  vkit::sLONG result = q7::ParseQ7CommandLine(parser, q7::GetVersionText(), values);
  if (result == 2) return 0;  // the version was printed
  if (result != 0) return 1;  // the parser reported the problem
  std::fprintf(stderr, "Q7: opening a database is not built yet\n");
  return 1;
}
