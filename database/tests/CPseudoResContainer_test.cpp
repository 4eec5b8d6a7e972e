#include <gtest/gtest.h>

#include <map>

#include "database/CPseudoResContainer.h"

using namespace q7;

namespace {

// A container that only knows 16-bit IDs: the 32-bit operations fall back on it.
class SixteenBitContainer : public CPseudoResContainer {
 public:
  bool GetRes(vkit::OsType type, vkit::sWORD id, std::vector<uint8_t>& out) const override {
    auto found = fRes.find({type, id});
    if (found == fRes.end()) return false;
    out = found->second;
    return true;
  }
  vkit::VError AddRes(vkit::OsType type, vkit::sWORD id, const void* data, vkit::VSize size) override {
    const auto* p = static_cast<const uint8_t*>(data);
    fRes[{type, id}] = std::vector<uint8_t>(p, p + size);
    return vkit::VE_OK;
  }
  std::map<std::pair<vkit::OsType, vkit::sWORD>, std::vector<uint8_t>> fRes;
};

TEST(CPseudoResContainer, ThirtyTwoBitIDsFallBackOnSixteenBitOnes) {
  SixteenBitContainer c;
  const vkit::OsType type = vkit::FourCC("CCQ7");
  const uint8_t bytes[] = {1, 2};
  EXPECT_EQ(c.AddResData(type, 1, bytes, 2), 0);
  EXPECT_EQ(c.AddResData(type, 70000, bytes, 2), -1);
  EXPECT_EQ(c.fRes.size(), 1u);

  std::vector<uint8_t> out;
  EXPECT_TRUE(c.GetResData(type, 1, out));
  EXPECT_EQ(out, std::vector<uint8_t>({1, 2}));
  EXPECT_FALSE(c.GetResData(type, 70000, out));

  vkit::sWORD error = 99;
  EXPECT_EQ(c.UniqueID32(type, &error), 2);
  EXPECT_EQ(error, 0);
  EXPECT_EQ(c.UniqueID32(vkit::FourCC("PRQ7"), nullptr), 1);
}

}  // namespace
