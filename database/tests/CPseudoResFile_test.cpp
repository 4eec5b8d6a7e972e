// Legacy resource files written at test time by a Python script, in both byte orders.
#include <cstring>

#include "database/CPseudoResManager.h"
#include "database/resources/CPseudoResFile.h"
#include "database/tests/ResourceTestSupport.h"

namespace q7::test {

using namespace vkit;

namespace {

constexpr OsType kTest = FourCC("TEST");

std::string MakeFile(const TempFolder& folder, const std::string& name, const std::string& order,
                     const std::string& signature = "DDUX", const std::string& variant = "plain") {
  std::string path = folder / name;
  int status = 1;
  std::string out = RunCommand("python3 '" Q7_TEST_DATA_DIR "/make_legacy_resfile.py' '" + path + "' " + order + " " +
                                   signature + " " + variant + " 2>&1",
                               &status);
  EXPECT_EQ(0, status) << out;
  return path;
}

std::string Bytes(const CPseudoResContainer& c, OsType type, sLONG id) {
  std::vector<uint8_t> data;
  EXPECT_EQ(kRes_OK, c.GetResBytes(type, id, data)) << id;
  return std::string(data.begin(), data.end());
}

TEST(LegacyResourceFile, BothByteOrdersReadTheSameData) {
  if (!HaveTool("python3")) GTEST_SKIP() << "no python3";
  TempFolder folder;
  CPseudoResManager manager;
  std::unique_ptr<CPseudoResFile> files[2];
  const char* orders[2] = {"big", "little"};
  for (int i = 0; i < 2; ++i) {
    sWORD error = -99;
    files[i] = manager.OpenLegacyFile(MakeFile(folder, orders[i] + std::string(".res"), orders[i]), &error);
    ASSERT_TRUE(files[i]) << orders[i] << " " << error;
    EXPECT_EQ(kRes_OK, error);
    EXPECT_EQ(FourCC("None"), files[i]->GetKind());
  }
  EXPECT_FALSE(files[0]->IsNativeByteOrder());
  EXPECT_TRUE(files[1]->IsNativeByteOrder());
  for (const auto& f : files) {
    EXPECT_EQ("hello, world", Bytes(*f, kTest, 128));
    EXPECT_EQ("", Bytes(*f, kTest, -2));
    EXPECT_EQ(5, f->CountRes());
    EXPECT_EQ(2, f->CountRes(kTest));
    EXPECT_EQ(4, f->CompteTypes());
    VString name;
    EXPECT_EQ(kRes_OK, f->GetResName(kTest, 128, name));
    EXPECT_EQ(VString(u"Héllo"), name);
    EXPECT_EQ(kRes_OK, f->GetResName(kTest, -2, name));
    EXPECT_TRUE(name.IsNull());
    EXPECT_EQ(5, f->GetResID(FourCC("FLTR"), VString("Filter")));
    uLONG stamp = 0;
    EXPECT_EQ(kRes_OK, f->GetResStamp(kTest, 128, stamp));
    EXPECT_EQ(3000000000u, stamp);
    // A stamp of 0xFFFFFFFF reads as the time of opening.
    EXPECT_EQ(kRes_OK, f->GetResStamp(kTest, -2, stamp));
    EXPECT_NE(0xFFFFFFFFu, stamp);
    std::vector<uint8_t> none;
    EXPECT_EQ(kRes_NotFound, f->GetResBytes(kTest, 1, none));
    EXPECT_EQ(kRes_NoContainer, f->AddResData(kTest, 1, "x", 1));
  }
  // Converted by type where the file is not native: the same bytes in both.
  for (OsType type : {FourCC("FLTR"), FourCC("CUST")}) {
    std::vector<uint8_t> big, little;
    ASSERT_EQ(kRes_OK, files[0]->GetResBytes(type, type == FourCC("FLTR") ? 5 : 1, big));
    ASSERT_EQ(kRes_OK, files[1]->GetResBytes(type, type == FourCC("FLTR") ? 5 : 1, little));
    EXPECT_EQ(little, big);
  }
  // Found through the manager: the newest file first.
  std::vector<uint8_t> data;
  EXPECT_TRUE(manager.GetResData(kTest, 128, data));
  EXPECT_EQ(files[1].get(), manager.FindID(kTest, 128));
}

TEST(LegacyResourceFile, DamagedFilesGiveResultCodes) {
  if (!HaveTool("python3")) GTEST_SKIP() << "no python3";
  TempFolder folder;
  CPseudoResManager manager;
  struct Case { const char* fSignature; const char* fVariant; sWORD fExpected; };
  const Case cases[] = {
      {"DDUU", "plain", kRes_TooOld},          {"ABCD", "plain", kRes_Refused},
      {"DDUW", "plain", kRes_OK},               {"DDUY", "plain", kRes_OK},
      {"DDUX", "negative-count", kRes_MapNotBuilt}, {"DDUX", "count-past-end", kRes_IOError},
  };
  for (const char* order : {"big", "little"})
    for (const Case& c : cases) {
      std::string path = MakeFile(folder, "case.res", order, c.fSignature, c.fVariant);
      sWORD error = -99;
      auto f = manager.OpenLegacyFile(path, &error);
      EXPECT_EQ(c.fExpected, error) << order << " " << c.fSignature << " " << c.fVariant;
      EXPECT_EQ(c.fExpected == kRes_OK, f != nullptr);
    }
  // Every truncation opens empty (shorter than a header), or fails with -36 when the
  // map lies past the end; reading a resource whose data is cut gives -36 too.
  std::string whole = ReadFileBytes(MakeFile(folder, "whole.res", "big"));
  auto be32 = [&](size_t at) {
    return size_t(uint8_t(whole[at])) << 24 | size_t(uint8_t(whole[at + 1])) << 16 |
           size_t(uint8_t(whole[at + 2])) << 8 | size_t(uint8_t(whole[at + 3]));
  };
  const size_t mapEnd = be32(8) + be32(16);
  for (size_t size : {size_t(0), size_t(20), size_t(35), size_t(36), size_t(4200), mapEnd - 1}) {
    std::string path = folder / "cut.res";
    { std::ofstream(path, std::ios::binary) << whole.substr(0, size); }
    sWORD error = -99;
    auto f = manager.OpenLegacyFile(path, &error);
    if (size < 36) {
      EXPECT_EQ(kRes_OK, error) << size;
      ASSERT_TRUE(f);
      EXPECT_EQ(0, f->CountRes());
    } else {
      EXPECT_EQ(kRes_IOError, error) << size;
    }
  }
  EXPECT_FALSE(manager.OpenLegacyFile(folder / "missing.res", nullptr));
  // A data block that reaches past the end: refused before anything is allocated for it.
  auto f = manager.OpenLegacyFile(MakeFile(folder, "long.res", "little", "DDUX", "data-past-end"), nullptr);
  ASSERT_TRUE(f);
  std::vector<uint8_t> data;
  EXPECT_EQ(kRes_IOError, f->GetResBytes(FourCC("FLTR"), 5, data));
  EXPECT_TRUE(data.empty());
  EXPECT_EQ("hello, world", Bytes(*f, kTest, 128));
}

TEST(LegacyResourceFile, ScramblingIsItsOwnInverse) {
  uint8_t data[70];
  for (size_t i = 0; i < sizeof data; ++i) data[i] = uint8_t(i);
  for (bool second : {false, true}) {
    uint8_t copy[sizeof data];
    memcpy(copy, data, sizeof data);
    CPseudoResFile::Scramble(copy, sizeof copy, 123456, second);
    EXPECT_NE(0, memcmp(copy, data, 64));
    EXPECT_EQ(0, memcmp(copy + 68, data + 68, 2));  // a remainder under a word is left
    CPseudoResFile::Scramble(copy, sizeof copy, 123456, second);
    EXPECT_EQ(0, memcmp(copy, data, sizeof data));
  }
}

}  // namespace

}  // namespace q7::test
