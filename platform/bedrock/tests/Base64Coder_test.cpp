#include "platform/bedrock/streams/Base64Coder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/bedrock/text/VString.h"

using namespace vkit;

TEST(Base64Coder, Rfc4648Vectors) {
  const std::pair<const char*, const char*> vectors[] = {{"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},  {"foob", "Zm9vYg=="},   {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
  for (const auto& [plain, coded] : vectors) {
    std::string text, bytes;
    EXPECT_TRUE(Base64Coder::Encode(plain, strlen(plain), text));
    EXPECT_EQ(text, coded);
    for (auto conformance : {eBase64_Lenient, eBase64_Strict}) {
      EXPECT_TRUE(Base64Coder::Decode(coded, bytes, conformance)) << coded;
      EXPECT_EQ(bytes, plain);
    }
  }
  // Every byte value, through the memory buffer and VString forms.
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  VString text;
  ASSERT_TRUE(Base64Coder::Encode(all.data(), all.size(), text));
  VMemoryBuffer<> back;
  ASSERT_TRUE(Base64Coder::Decode(text, back, eBase64_Strict));
  EXPECT_EQ(std::string(static_cast<const char*>(back.GetDataPtr()), back.GetDataSize()), all);
}

TEST(Base64Coder, LineBreaks) {
  const std::string data(100, 'x');
  std::string text;
  ASSERT_TRUE(Base64Coder::Encode(data.data(), data.size(), text, 76));
  // 136 characters: 76, CRLF, 60; no break at the very end.
  EXPECT_EQ(text.size(), Base64Coder::GetEncodedSize(data.size(), 76));
  EXPECT_EQ(text.find("\r\n"), 76u);
  EXPECT_EQ(text.rfind("\r\n"), 76u);
  std::string exact(57, 'y');  // exactly one 76-character line
  ASSERT_TRUE(Base64Coder::Encode(exact.data(), exact.size(), text, 76));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  ASSERT_TRUE(Base64Coder::Encode(data.data(), data.size(), text, 10000));
  EXPECT_EQ(text.find('\r'), std::string::npos);
  ASSERT_TRUE(Base64Coder::Encode(data.data(), data.size(), text, 6));  // rounded down to 4
  EXPECT_EQ(text.find("\r\n"), 4u);
  std::string bytes;
  EXPECT_TRUE(Base64Coder::Decode(text, bytes, eBase64_Lenient));
  EXPECT_EQ(bytes, data);
  EXPECT_FALSE(Base64Coder::Decode(text, bytes, eBase64_Strict));  // line breaks are not strict
}

TEST(Base64Coder, RejectsBadInput) {
  struct Case { const char* text; bool lenientOk; } cases[] = {
      {"Zm9v\r\nYmFy ", true},  // white space: lenient only
      {"Zm8", true},             // padding left out: lenient only
      {"Zg", true},
      {"Z", false},              // one character cannot be a byte
      {"Zm9v!", false},          // outside the alphabet
      {"Zm9v\x80", false},
      {"Z===", false},           // too much padding
      {"=Zm8", false},
      {"Zm=8", false},           // data after padding
      {"Zg==Zg==", false},
      {"Zh==", false},           // stray bits after the last byte
      {"Zm9=", false},
      {"Zm8=\n", true},
      {"Zm8=x", false},
      {"Zg=", false},            // half the padding
  };
  for (const auto& c : cases) {
    std::string bytes = "keep";
    EXPECT_EQ(Base64Coder::Decode(c.text, bytes, eBase64_Lenient), c.lenientOk) << c.text;
    if (!c.lenientOk) {
      EXPECT_TRUE(bytes.empty()) << c.text;
    }
    EXPECT_FALSE(Base64Coder::Decode(c.text, bytes, eBase64_Strict)) << c.text;
    EXPECT_TRUE(bytes.empty());
  }
  VMemoryBuffer<> out;
  EXPECT_FALSE(Base64Coder::Decode(VString("Zm9vé"), out));
  EXPECT_EQ(out.GetDataSize(), 0u);
}
