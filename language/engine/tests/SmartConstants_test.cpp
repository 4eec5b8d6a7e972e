#include <gtest/gtest.h>

#include <memory>

#include "language/engine/catalogue/VSmartConstants.h"

namespace q7 {
namespace {

TableNamesProvider Tables(std::vector<const char*> names) {
  return [names](std::vector<vkit::VString>& out) {
    for (const char* n : names) out.emplace_back(n);
  };
}

TEST(SmartConstants, LookupFallsBackToTheListWithoutPreviousValues) {
  std::unique_ptr<VSmartConstants> index(VSmartConstants::CreateFromText(vkit::VString(
      "<root><command topic='7'>"
      "<param position='2' type='table'/>"
      "<param position='2' previoustheme='3' previousconstant='4' type='TABLE' theme='9'/>"
      "<param position='2' type='table' theme='1'/>"  // same key: the first stays
      "<param position='65535' type='table'/>"         // skipped
      "<param position='3' previoustheme='5'/>"        // one previous value: counts as none
      "</command>"
      "<param position='1' type='table'/>"             // outside any command
      "<wrapper><command topic='8'><param position='1' theme='2'/></command></wrapper>"
      "</root>")));
  ASSERT_TRUE(index);
  EXPECT_EQ(index->GetCount(), 4u);
  auto tables = Tables({"[Orders]", "[Customers]"});
  vkit::VString out("untouched");
  index->GetConstants(7, 2, 3, 4, out, tables);
  EXPECT_EQ(out, vkit::VString("[Customers]|[Orders]|"));
  out = "x";
  index->GetConstants(7, 2, 1, 1, out, tables);  // falls back to (7, 2, 0, 0)
  EXPECT_EQ(out, vkit::VString("[Customers]|[Orders]|"));
  out = "untouched";
  index->GetConstants(7, 9, 0, 0, out, tables);
  EXPECT_EQ(out, vkit::VString("untouched"));
  index->GetConstants(8, 1, 0, 0, out, tables);  // a theme without registered constants
  EXPECT_TRUE(out.IsEmpty());
  index->GetConstants(7, 3, 0, 0, out, Tables({}));
  EXPECT_TRUE(out.IsEmpty());  // an empty list gives no "|"
}

TEST(SmartConstants, KeysPackFourFields) {
  EXPECT_EQ(VSmartConstants::MakeKey(1, 2, 3, 4), 0x0001000200030004ull);
  EXPECT_EQ(VSmartConstants::MakeKey(65535, 0, 0, 1), 0xFFFF000000000001ull);
}

TEST(SmartConstants, BrokenOrMissingFilesGiveNoIndex) {
  EXPECT_EQ(VSmartConstants::CreateFromText(vkit::VString("<root><command topic='1'>")), nullptr);
  EXPECT_EQ(VSmartConstants::CreateFromFile(vkit::VString("/nonexistent/smart constants.xml")), nullptr);
  std::unique_ptr<VSmartConstants> file(
      VSmartConstants::CreateFromFile(vkit::VString(Q7_RESOURCES_DIR "/smart constants.xml")));
  ASSERT_TRUE(file);
  vkit::VString out;
  file->GetConstants(12, 1, 0, 0, out, Tables({"[A]"}));
  EXPECT_EQ(out, vkit::VString("[A]|"));
}

}  // namespace
}  // namespace q7
