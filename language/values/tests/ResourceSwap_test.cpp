#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "language/values/swap/ByteSwapEngine.h"
#include "language/values/swap/IResourceSwapHooks.h"
#include "language/values/swap/ResourceSwap.h"

namespace q7 {
namespace {

using Bytes = std::vector<uint8_t>;

class ResourceSwap : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitTokens(vkit::VString(std::string(Q7_SOURCE_DIR) + "/resources/ByteSwap.TXT")), 0);
  }
};

// Appends native values.
void W(Bytes& b, uint16_t v) { b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)}); }
void L(Bytes& b, uint32_t v) { for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i))); }
void P(Bytes& b, const char* s) {  // a Pascal string padded to even
  b.push_back(uint8_t(std::strlen(s)));
  b.insert(b.end(), s, s + std::strlen(s));
  if (b.size() % 2) b.push_back(0);
}
void Words(Bytes& b, int n, uint16_t base) { for (int i = 0; i < n; ++i) W(b, uint16_t(base + i)); }

// A native legacy form: one page with a titled object (with the optional pair and a
// script block), a text object with its bytes, a picture, and a group holding a button.
Bytes NativeForm() {
  Bytes f = {7, 0};
  W(f, 1);
  f.insert(f.end(), {1, 0});
  Words(f, 14, 0x100);
  P(f, "Title");
  W(f, 0xFFFE);
  W(f, 0x1234);
  W(f, 1);
  Words(f, 34, 0x200);
  P(f, "abc");
  f.insert(f.end(), {5, 0});
  Words(f, 14, 0x300);
  W(f, 3);
  f.insert(f.end(), {'x', 'y', 'z', 0});
  f.insert(f.end(), {10, 0});
  Words(f, 4, 0x400);
  L(f, 12);
  Words(f, 6, 0x500);
  f.insert(f.end(), {18, 0});
  Words(f, 4, 0x600);
  f.insert(f.end(), {2, 0});
  Words(f, 17, 0x700);
  f.insert(f.end(), {0, 0});  // end of the group's page
  f.insert(f.end(), {0, 0});  // end of the page
  return f;
}

TEST_F(ResourceSwap, LegacyFormsRoundTripAndChunkFormsStay) {
  const Bytes native = NativeForm();
  Bytes f = native;
  SwapResource(false, FourCC("FOQ7"), sLONG(f.size()), f.data());
  EXPECT_FALSE(errSwap);
  EXPECT_EQ(f[2], 0);  // the page count is now big-endian
  EXPECT_EQ(f[3], 1);
  SwapResource(true, FourCC("FOQ7"), sLONG(f.size()), f.data());
  EXPECT_FALSE(errSwap);
  Bytes expected = native;
  expected[1] = expected[0];
  EXPECT_EQ(f, expected);

  for (bool toNative : {true, false}) {
    Bytes chunk = {'F', 'O', 'R', 'M', 1, 2, 3, 4};
    Bytes copy = chunk;
    SwapFormat(toNative, sLONG(chunk.size()), chunk.data());
    EXPECT_EQ(chunk, copy);
  }
  // Every truncation stops with the flag set and never reads past the end.
  for (size_t cut = 5; cut < native.size() - 2; cut += 3) {
    Bytes t(native.begin(), native.begin() + long(cut));
    SwapFormat(false, sLONG(t.size()), t.data());
    EXPECT_TRUE(errSwap) << cut;
  }
}

struct RuleCase {
  const char* name;
  uint32_t type;
  Bytes in;
  Bytes out;
  bool handled;
};

TEST_F(ResourceSwap, TypeRules) {
  const RuleCase cases[] = {
      {"nothing", FourCC("QPCT"), {1, 2, 3, 4}, {1, 2, 3, 4}, true},
      {"every long", FourCC("DBPR"), {1, 2, 3, 4, 5, 6, 7, 8}, {4, 3, 2, 1, 8, 7, 6, 5}, true},
      {"first long", FourCC("SEFL"), {1, 2, 3, 4, 5, 6}, {4, 3, 2, 1, 5, 6}, true},
      {"short PRQ7 stays", FourCC("PRQ7"), {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, true},
      {"#GRP too short", FourCC("#GRP"), {1, 2, 3, 4}, {1, 2, 3, 4}, false},
      {"#GRP", FourCC("#GRP"), {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 8, 7, 6, 5}, true},
      {"l of 8: words", FourCC("lxyz"), {1, 2, 3, 4, 5, 6, 7, 8}, {2, 1, 4, 3, 6, 5, 8, 7}, true},
      {"m of 8: nothing", FourCC("mxyz"), {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, true},
      {"legacy words", FourCC("KEYS"), {1, 2, 3}, {2, 1, 3}, true},
      {"picture list of another length", FourCC("PIC#"), {0, 1, 9, 9}, {0, 1, 9, 9}, true},
      {"unknown", FourCC("zzzz"), {1, 2}, {1, 2}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes b = c.in;
    EXPECT_EQ(SwapResource(true, c.type, sLONG(b.size()), b.data()), c.handled);
    EXPECT_EQ(b, c.out);
  }
  Bytes pic = {0, 1, 9, 9, 0, 1, 2};
  SwapPictList(true, sLONG(pic.size()), pic.data());
  EXPECT_EQ(pic[0], 1);
  EXPECT_EQ(pic[2], 9);

  Bytes qt(38);
  for (size_t i = 0; i < qt.size(); ++i) qt[i] = uint8_t(i);
  EXPECT_TRUE(SwapResource_60(true, FourCC("QTab"), sLONG(qt.size()), qt.data()));
  EXPECT_EQ(qt[0], 3);
  EXPECT_EQ(qt[20], 21);
  EXPECT_EQ(qt[22], 25);
}

struct Hooks : IResourceSwapHooks {
  int methodCalls = 0;
  bool SwapFormList(bool, sLONG, void*) override { return true; }
  bool SwapMethodList(bool, sLONG, void*) override { return ++methodCalls, true; }
  bool SwapUsersAndGroups(bool, sLONG, void*) override { return true; }
  bool SwapPrintSettings(bool, sLONG, void*) override { return true; }
  bool SwapStyleSheets(bool, sLONG, void*) override { return true; }
  bool SwapByResType(bool, uint32_t, sWORD, sLONG, void*) override { return true; }
};

TEST_F(ResourceSwap, MethodCataloguesGoToTheirOwnerOrTheLegacyRecords) {
  Hooks hooks;
  SetResourceSwapHooks(&hooks);
  Bytes modern = {0xFF, 0xFF, 1, 2};
  EXPECT_TRUE(SwapResource(true, FourCC("TPQ7"), sLONG(modern.size()), modern.data()));
  EXPECT_EQ(hooks.methodCalls, 1);
  Bytes legacy(44, 0);
  legacy[35] = 7;  // the big-endian id after the 32-byte name
  EXPECT_TRUE(SwapResource(true, FourCC("TPQ7"), sLONG(legacy.size()), legacy.data()));
  EXPECT_EQ(hooks.methodCalls, 1);
  EXPECT_EQ(legacy[32], 7);
  SetResourceSwapHooks(nullptr);
  EXPECT_FALSE(SwapResource(true, FourCC("TPQ7"), sLONG(modern.size()), modern.data()));
  EXPECT_EQ(MyCoreEndianFlipProcInit(), 0);
  EXPECT_EQ(GetAppResourceTypeList().back(), 0u);
}

TEST_F(ResourceSwap, DeclaredCountsAreCheckedAgainstTheLength) {
  struct Case {
    const char* name;
    uint32_t type;
    Bytes data;
  } cases[] = {
      {"syntax table count", FourCC("SYNT"), {0, 0, 0, 9, 0, 0, 0, 1}},
      {"syntax records", FourCC("SYNT"), {0, 0, 0, 1, 0, 0, 0, 1, 0x7F, 0xFF, 0, 0}},
      {"name groups", FourCC("NAM#"), {0, 0, 0, 1, 0, 0, 0, 0, 0x7F, 0, 0, 0}},
      {"fonts", FourCC("FON#"), {0, 5, 0, 1, 2, 'a', 'b'}},
      {"colour table", FourCC("clut"), {0, 0, 0, 0, 0, 0, 0x10, 0}},
      {"documentation", FourCC("Q7HE"), {0, 0, 0, 'O', 0, 0, 0, 0, 0, 0, 0, 0, 0x7F, 0, 0, 0, 0, 0}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    SwapResource_60(true, c.type, sLONG(c.data.size()), c.data.data());
    EXPECT_TRUE(errSwap);
  }
}

TEST_F(ResourceSwap, DocumentationRecordsRoundTrip) {
  Bytes doc;
  L(doc, 'T');
  L(doc, 3);
  doc.insert(doc.end(), {'a', 'b', 'c', 0});
  L(doc, 24);
  W(doc, 1);  // j: two words follow the values
  W(doc, 1);  // k: one entry of 18 bytes
  for (int i = 0; i < 4; ++i) L(doc, 0x01020304u + i);
  Words(doc, 2, 0x0A0B);
  L(doc, 18);
  Words(doc, 9, 0x0C00);
  Bytes original = doc;
  EXPECT_EQ(SwapDoc(false, sLONG(doc.size()), doc.data()), sLONG(doc.size()));
  EXPECT_NE(doc, original);
  EXPECT_EQ(SwapDoc(true, sLONG(doc.size()), doc.data()), sLONG(doc.size()));
  EXPECT_EQ(doc, original);
}

}  // namespace
}  // namespace q7
