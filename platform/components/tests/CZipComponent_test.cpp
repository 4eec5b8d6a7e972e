// The 'Zip ' component: its two levels (the XFL byte of the member), refused options, cut
// and damaged members, and the cap on what an expansion produces.
#include <gtest/gtest.h>

#include <string>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/components/CZipComponent.h"
#include "platform/components/VComponentManager.h"

namespace vkit {
namespace {

class ZipComponent : public ::testing::Test {
 protected:
  ZipComponent() {
    RegisterZipComponent();
    fZip = AdoptRef(static_cast<CZipComponent*>(VComponentManager::RetainComponent(kZipComponentType)));
  }
  VError Compress(const std::string& in, sLONG option, std::string& out) {
    VPtrStream s;
    s.OpenWriting();
    const VError err = fZip->CompressMemory(in.data(), in.size(), option, &s);
    s.CloseWriting();
    out.assign(reinterpret_cast<const char*>(s.GetDataPtr()), s.GetDataSize());
    return err;
  }
  VError Expand(const std::string& in, VSize max, std::string& out) {
    VPtrStream s;
    s.OpenWriting();
    const VError err = fZip->ExpandMemory(in.data(), in.size(), &s, max);
    s.CloseWriting();
    out.assign(reinterpret_cast<const char*>(s.GetDataPtr()), s.GetDataSize());
    return err;
  }
  VRefPtr<CZipComponent> fZip;
};

TEST_F(ZipComponent, LevelsOptionsAndDamage) {
  ASSERT_TRUE(fZip);
  EXPECT_TRUE(VComponentManager::IsComponentAvailable(kZipComponentType));
  const std::string text(100000, 'q');
  std::string member, back;
  ASSERT_EQ(Compress(text, kZipOptionBest, member), VE_OK);
  EXPECT_EQ(member.substr(0, 3), "\x1F\x8B\x08");
  EXPECT_EQ(member[8], 2);
  ASSERT_EQ(Expand(member, 1 << 20, back), VE_OK);
  EXPECT_EQ(back, text);
  ASSERT_EQ(Compress(text, kZipOptionFast, member), VE_OK);
  EXPECT_EQ(member[8], 4);
  EXPECT_EQ(Compress(text, 3, member), VE_ZIP_BAD_OPTION);
  // A member cut short, damaged, or expanding past the cap is refused.
  ASSERT_EQ(Compress(text, kZipOptionBest, member), VE_OK);
  EXPECT_EQ(Expand(member.substr(0, member.size() - 5), 1 << 20, back), VE_ZIP_BAD_DATA);
  std::string damaged = member;
  damaged[member.size() - 6] ^= 1;  // the CRC
  EXPECT_EQ(Expand(damaged, 1 << 20, back), VE_ZIP_BAD_DATA);
  EXPECT_EQ(Expand(member, 99999, back), VE_ZIP_TOO_LARGE);
  EXPECT_EQ(Expand("not gzip", 1 << 20, back), VE_ZIP_BAD_DATA);
}

TEST_F(ZipComponent, ExpandIntoABufferOfTheKnownSize) {
  const std::string text(100000, 'q');
  std::string member;
  ASSERT_EQ(Compress(text, kZipOptionFast, member), VE_OK);
  std::string damaged = member;
  damaged[member.size() - 6] ^= 1;  // the CRC
  const struct {
    const std::string* member;
    size_t size;
    VError err;
    size_t produced;
  } cases[] = {
      {&member, text.size(), VE_OK, text.size()},          // exactly the size
      {&member, text.size() + 7, VE_OK, text.size()},      // room to spare
      {&member, text.size() - 1, VE_ZIP_TOO_LARGE, 0},     // one byte more than the room
      {&damaged, text.size(), VE_ZIP_BAD_DATA, 0},
  };
  for (const auto& c : cases) {
    std::string out(c.size, '\0');
    VSize produced = 0;
    EXPECT_EQ(fZip->ExpandMemoryInto(c.member->data(), c.member->size(), out.data(), out.size(), &produced), c.err) << c.size;
    if (c.err == VE_OK) {
      EXPECT_EQ(produced, c.produced);
      EXPECT_EQ(out.substr(0, produced), text);
    }
  }
  VSize produced = 0;
  std::string out(10, '\0');
  EXPECT_EQ(fZip->ExpandMemoryInto(member.data(), member.size() - 5, out.data(), 0, &produced), VE_ZIP_TOO_LARGE);
  EXPECT_EQ(fZip->ExpandMemoryInto("not gzip", 8, out.data(), out.size(), &produced), VE_ZIP_BAD_DATA);
}

}  // namespace
}  // namespace vkit
