#include <gtest/gtest.h>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/variables/TokenNames.h"

namespace q7 {
namespace {

struct Name {
  uint8_t fBytes[256];
  explicit Name(const char* text) { VStringToTokenName(vkit::VString(text), fBytes); }
  operator const uint8_t*() const { return fBytes; }
};

TEST(LanguageContext, FlattenedNamesReadBackAndRejectDamagedForms) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get());
  uint8_t flat[512];
  sLONG length = 0;
  ASSERT_TRUE(context.FlattenVariableName(kScopeInterprocess, Name("list"), false, flat, sizeof flat, &length));
  EXPECT_EQ(length, 6);
  EXPECT_FALSE(context.FlattenVariableName(kScopeInterprocess, Name("list"), false, flat, 5, &length));

  uint8_t scope = 9, name[256];
  sLONG consumed = 0;
  ASSERT_TRUE(context.UnflattenVariableName(flat, 6, &consumed, &scope, name, sizeof name, false));
  EXPECT_EQ(consumed, 6);
  EXPECT_EQ(scope, kScopeInterprocess);
  EXPECT_TRUE(SameTokenName(name, Name("list")));

  const uint8_t cases[][4] = {{1, 5, 'a', 'b'}, {4, 1, 'a', 0}, {1, 0, 0, 0}};
  for (auto& bytes : cases) {
    EXPECT_FALSE(context.UnflattenVariableName(bytes, bytes[1] == 0 ? 2 : 4, &consumed, &scope, name, sizeof name, false));
    EXPECT_EQ(scope, kScopeProcess);
  }
}

TEST(LanguageContext, PointersToOneVariableAreEqualOnlyForTheSameStorageAndElement) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext a(root.Get()), b(root.Get());
  champvar v;
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(7);
  ASSERT_EQ(a.SetVariable(kScopeProcess, Name("count"), 0, v, 0), 0);
  ASSERT_EQ(b.SetVariable(kScopeProcess, Name("count"), 0, v, 0), 0);

  auto pa = vkit::AdoptRef(a.CreateVariablePointer(kScopeProcess, Name("count"), -1, -1));
  auto pa2 = vkit::AdoptRef(a.CreateVariablePointer(kScopeProcess, Name("COUNT"), -1, -1));
  auto pb = vkit::AdoptRef(b.CreateVariablePointer(kScopeProcess, Name("count"), -1, -1));
  auto e2 = vkit::AdoptRef(a.CreateVariablePointer(kScopeProcess, Name("count"), 2, -1));
  auto e3 = vkit::AdoptRef(a.CreateVariablePointer(kScopeProcess, Name("count"), 3, -1));
  EXPECT_TRUE(VQ7Pointer::Equal(&a, pa.Get(), pa2.Get()));  // the collator ignores case
  EXPECT_FALSE(VQ7Pointer::Equal(&a, pa.Get(), pb.Get()));
  EXPECT_FALSE(VQ7Pointer::Equal(&a, e2.Get(), e3.Get()));
  EXPECT_TRUE(VQ7Pointer::Equal(&a, nullptr, nullptr));
  EXPECT_FALSE(VQ7Pointer::Equal(&a, pa.Get(), nullptr));
}

}  // namespace
}  // namespace q7
