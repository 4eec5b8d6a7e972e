// Every test of this program reads legacy texts through the generated code-page tables,
// as the application reads them from its resources.
#include <gtest/gtest.h>

#include "LegacyTestSupport.h"

namespace {

class LegacyTablesEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { q7test::UseGeneratedTables(); }
};

[[maybe_unused]] ::testing::Environment* const gLegacyTables =
    ::testing::AddGlobalTestEnvironment(new LegacyTablesEnvironment);

}  // namespace
