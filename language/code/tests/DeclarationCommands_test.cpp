#include <gtest/gtest.h>

#include "language/code/tokens/DeclarationCommands.h"

namespace q7 {
namespace {

TEST(DeclarationCommands, ArraysDeclareTheirFirstArgumentOnly) {
  struct Row {
    int command;
    bool declares, firstOnly;
  } rows[] = {{280, true, true}, {218, true, true}, {1223, true, true}, {283, true, false},
              {1216, true, false}, {300, false, false}, {0, false, false}, {-283, false, false}};
  for (const Row& r : rows) {
    bool firstOnly = !r.firstOnly;
    EXPECT_EQ(IsDeclaration(r.command, &firstOnly), r.declares) << r.command;
    EXPECT_EQ(firstOnly, r.firstOnly) << r.command;
  }
  EXPECT_TRUE(IsDeclaration(604));
}

}  // namespace
}  // namespace q7
