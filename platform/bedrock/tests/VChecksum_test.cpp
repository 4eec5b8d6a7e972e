#include "platform/bedrock/streams/VChecksum.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/bedrock/streams/VChecksumOf.h"
#include "platform/bedrock/text/VString.h"

using namespace vkit;

TEST(VChecksum, KnownVectors) {
  struct Case { VChecksum::Algorithm algorithm; const char* input; const char* hex; } cases[] = {
      {VChecksum::Algorithm::kMD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {VChecksum::Algorithm::kMD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {VChecksum::Algorithm::kMD5, "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {VChecksum::Algorithm::kSHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {VChecksum::Algorithm::kSHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {VChecksum::Algorithm::kSHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {VChecksum::Algorithm::kSHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
  };
  for (const auto& c : cases) {
    // Incremental, one byte at a time, gives the same digest; the object then starts over.
    VChecksum digest(c.algorithm);
    for (const char* p = c.input; *p; ++p) ASSERT_TRUE(digest.Update(p, 1));
    VString hex;
    ASSERT_TRUE(digest.GetChecksumHex(hex));
    EXPECT_EQ(hex.ToUTF8(), c.hex) << c.input;
    digest.Update(c.input, strlen(c.input));
    ASSERT_TRUE(digest.GetChecksumHex(hex));
    EXPECT_EQ(hex.ToUTF8(), c.hex) << c.input;
  }
}

TEST(VChecksum, OneShotHelpers) {
  uBYTE md5[VChecksumMD5::kChecksumSize];
  ASSERT_TRUE(VChecksumMD5::GetChecksumFromBytes("abc", 3, md5));
  VString text;
  VChecksumMD5::EncodeChecksumBase64(md5, text);
  EXPECT_EQ(text.ToUTF8(), "kAFQmDzST7DWlj99KOF/cg==");
  // UTF-8 of the text: "é" is two bytes.
  ASSERT_TRUE(VChecksumSHA1::GetChecksumHexFromStringUTF8(VString("é"), text));
  VString direct;
  ASSERT_TRUE(VChecksumSHA1::GetChecksumHexFromBytes("\xC3\xA9", 2, direct));
  EXPECT_EQ(text, direct);
  ASSERT_TRUE(VChecksumSHA256::GetChecksumHexFromStringUTF8(VString("abc"), text));
  EXPECT_EQ(text.ToUTF8(), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  VChecksumMD5 incremental;
  incremental.Update("ab", 2);
  incremental.Reset();
  incremental.UpdateStringUTF8(VString("abc"));
  uBYTE again[16];
  ASSERT_TRUE(incremental.GetChecksum(again));
  EXPECT_EQ(std::memcmp(again, md5, 16), 0);
}
