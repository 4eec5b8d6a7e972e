#include "language/code/tokens/DeclarationCommands.h"

#include <algorithm>
#include <iterator>

namespace q7 {

namespace {

// The array declarations: only the first argument is the variable.
constexpr int kArrays[] = {218, 219, 220, 221, 222, 223, 224, 261, 279, 280, 287, 293, 512, 646, 647, 718, 1221, 1222, 1223};
// The scalar declarations: every argument is a variable.
constexpr int kScalars[] = {282, 283, 284, 285, 286, 301, 305, 306, 307, 352, 604, 1216};

}  // namespace

bool IsDeclaration(int command, bool* firstOnly) {
  const bool array = std::binary_search(std::begin(kArrays), std::end(kArrays), command);
  const bool scalar = !array && std::binary_search(std::begin(kScalars), std::end(kScalars), command);
  if (firstOnly) *firstOnly = array;
  return array || scalar;
}

}  // namespace q7
