// q7-codeimport: makes a structure's resource export from a structure definition document
// (root "base") and a folder of method texts (CodeImport.h). A build tool, not part of the product.
//
//   q7-codeimport [--resources DIR] DEFINITION METHODS_FOLDER BUILD_FOLDER
//
// Exit codes: 0 imported, 1 a file or the definition stopped the import (nothing written),
// 2 bad arguments.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/codeimport/CodeImport.h"
#include "tools/methodrun/MethodCatalogue.h"

#ifndef Q7_RESOURCES_DIR
#define Q7_RESOURCES_DIR "resources"
#endif

int main(int argc, char** argv) {
  const char* const usage = "usage: q7-codeimport [--resources DIR] DEFINITION METHODS_FOLDER BUILD_FOLDER\n";
  std::string resources = Q7_RESOURCES_DIR;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(usage, stdout);
      return 0;
    }
    if (arg == "--resources" && i + 1 < argc) resources = argv[++i];
    else if (arg.size() > 1 && arg[0] == '-') return std::fprintf(stderr, "q7-codeimport: unknown option %s\n%s", arg.c_str(), usage), 2;
    else args.push_back(arg);
  }
  if (args.size() != 3) return std::fputs(usage, stderr), 2;
  if (!q7::methodrun::LoadCatalogue(resources)) {
    std::fprintf(stderr, "q7-codeimport: cannot read the command catalogue in %s\n", resources.c_str());
    return 2;
  }
  std::string error;
  if (!q7::codeimport::ImportMethodTexts(args[0], args[1], args[2], error)) {
    std::fprintf(stderr, "q7-codeimport: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
