#include <gtest/gtest.h>

#include "language/values/forms/ValueTexts.h"

namespace q7 {
namespace {

std::string Utf8(const vkit::VString& s) {
  std::string out;
  for (auto c : s.View()) out += char(c);
  return out;
}

TEST(ValueTexts, HexDumpsBreakEverySixteenBytes) {
  uint8_t bytes[17];
  for (int i = 0; i < 17; ++i) bytes[i] = uint8_t(i * 16 + 10);
  vkit::VString out("stale");
  EXPECT_TRUE(EncodeAscii(bytes, 17, out));
  std::string text = Utf8(out);
  EXPECT_EQ(text.substr(0, 6), "0A 1A ");
  EXPECT_EQ(text.size(), 16u * 3 + 2);
  EXPECT_EQ(text[47], '\n');
  EXPECT_EQ(text.substr(48), "0A");
  EXPECT_TRUE(EncodeAscii(bytes, 0, out));
  EXPECT_EQ(Utf8(out), "");
}

TEST(ValueTexts, EscapesIntegersAndPercentages) {
  vkit::VString t("a\\b\n\r\t\f\v");
  EscapeControlChars(t);
  EXPECT_EQ(Utf8(t), "a\\\\b\\n\\r\\t\\f\\v");
  const struct {
    const char* text;
    sLONG value;
  } cases[] = {{"0x1F", 31}, {"0X1F", 31}, {"42", 42}, {"7", 7}, {"-5", -5}};
  for (const auto& c : cases) EXPECT_EQ(EvalIntHexa(vkit::VString(c.text)), c.value) << c.text;
  vkit::VString out;
  EXPECT_EQ(Percentage(1, 3, &out), 33);
  EXPECT_EQ(Utf8(out), "33");
  EXPECT_EQ(Percentage(5, 0, nullptr), 0);
}

}  // namespace
}  // namespace q7
