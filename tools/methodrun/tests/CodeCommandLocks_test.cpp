// The code commands between two processes: a method another process holds stops an array
// METHOD SET CODE before anything is written (-9767 under access mode 0).
#include <gtest/gtest.h>

#include <set>

#include "database/CPseudoResContainer.h"
#include "database/VQ7StructureDatabase.h"
#include "database/VQ7UserLockManager.h"
#include "language/code/naming/VMethodPath.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "tools/methodrun/MethodCatalogue.h"
#include "tools/methodrun/MethodText.h"
#include "tools/methodrun/VTextMethodsDatabase.h"

namespace q7::methodrun {
namespace {

using vkit::VString;

TEST(CodeCommandLocks, AMethodHeldElsewhereChangesNothing) {
  ASSERT_TRUE(LoadCatalogue(Q7_RESOURCES_DIR));
  const std::set<std::string> names = {"Writer", "A", "B"};
  const char* const texts[] = {
      "ARRAY TEXT($paths;2)\r$paths{1}:=\"A\"\r$paths{2}:=\"B\"\rARRAY TEXT($codes;2)\r"
      "$codes{1}:=\"$0:=10\"\r$codes{2}:=\"$0:=20\"\rMETHOD SET CODE($paths;$codes)\r$0:=1",
      "$0:=1", "$0:=2"};
  auto database = vkit::AdoptRef(new VTextMethodsDatabase);
  size_t i = 0;
  for (const char* name : {"Writer", "A", "B"}) {
    std::string error;
    vkit::VRefPtr<VQ7Tokens> code = ConvertMethodText(VString(texts[i++]), names, error);
    ASSERT_TRUE(code) << error;
    database->AddMethod(VString(name), code.Get());
  }
  auto root = vkit::AdoptRef(CreateLanguageRootForDatabase(database.Get(), nullptr, true, false));
  ASSERT_TRUE(root);
  auto writer = vkit::AdoptRef(root->CreateContext(nullptr, nullptr, "en"));
  auto other = vkit::AdoptRef(root->CreateContext(nullptr, nullptr, "en"));
  ASSERT_TRUE(writer && other);

  auto* store = dynamic_cast<VQ7StructureDatabase*>(database->GetQ7Database());
  ASSERT_TRUE(store);
  const int32_t b = store->GetMethodIDFromName(VString("B"));
  vkit::VRefPtr<VQ7UserLock> held =
      VQ7UserLockManager::Acquire({{store, EUserLockKind::Method, b}}, other->GetParentOwner(), 0);
  ASSERT_TRUE(held);

  auto code = [&](const char* name) {
    std::vector<uint8_t> bytes;
    store->GetResourceContainer()->GetResBytes(vkit::FourCC("CCQ7"), store->GetMethodIDFromName(VString(name)), bytes);
    return bytes;
  };
  const std::vector<uint8_t> a = code("A"), before = code("B");
  champvar result[1];
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  vkit::StErrorContextInstaller errors(false, true);
  EXPECT_EQ(-9767, writer->ExecuteRunnableProjectMethod(VString("Writer"), 0, result));
  effcv(result[0]);
  EXPECT_EQ(a, code("A"));
  EXPECT_EQ(before, code("B"));

  // Released, the same call writes both.
  held = vkit::VRefPtr<VQ7UserLock>();
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  EXPECT_EQ(0, writer->ExecuteRunnableProjectMethod(VString("Writer"), 0, result));
  effcv(result[0]);
  EXPECT_NE(a, code("A"));
  EXPECT_NE(before, code("B"));
}

}  // namespace
}  // namespace q7::methodrun
