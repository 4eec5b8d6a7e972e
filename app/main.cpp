// Entry of the Q7 program.
#include <cstdio>
#include <cstring>

#include "app/VQ7Version.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("%s\n", q7::GetVersionText().ToUTF8().c_str());
      return 0;
    }
  }
  std::fprintf(stderr, "Q7: nothing to open yet (try --version)\n");
  return 1;
}
