#include <gtest/gtest.h>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/text/VString.h"

using namespace vkit;

TEST(VStringCore, Utf8RoundTripWithSurrogates) {
  const char* text = "a\xC3\xA9\xF0\x9F\x98\x80z";  // a é 😀 z
  VString s(text);
  EXPECT_EQ(s.GetLength(), 5);  // the emoji is a surrogate pair
  EXPECT_TRUE(s.Validate());
  EXPECT_EQ(s.ToUTF8(), text);
  EXPECT_EQ(s.ToUTF32().size(), 4u);
}

TEST(VStringCore, InvalidUtf8BecomesReplacementCharacters) {
  struct Case { std::string in; bool valid; int length; } cases[] = {
      {"\xC3", false, 1},               // truncated
      {"\xC0\xAF", false, 2},           // overlong
      {"\xED\xA0\x80", false, 3},       // encoded surrogate
      {"\xFF", false, 1},
      {"ok", true, 2},
  };
  for (auto& c : cases) {
    VString s;
    bool valid = true;
    s.FromUTF8(c.in, &valid);
    EXPECT_EQ(valid, c.valid) << c.in;
    EXPECT_EQ(s.GetLength(), c.length) << c.in;
  }
}

TEST(VStringCore, LoneSurrogateIsInvalid) {
  UniChar lone[] = {'a', 0xD800, 'b'};
  VString s(lone, 3);
  EXPECT_FALSE(s.Validate());
  EXPECT_EQ(s.ToUTF8(), "a\xEF\xBF\xBD" "b");
}

TEST(VStringCore, EditingIsOneBased) {
  VString s("hello world");
  EXPECT_EQ(s.GetSubString(7, 5), VString("world"));
  EXPECT_EQ(s.GetSubString(0, 3), VString("he"));
  EXPECT_EQ(s.FindRaw(VString("o")), 5);
  EXPECT_EQ(s.FindRaw(VString("o"), 6), 8);
  s.Replace(VString("there"), 7, 5);
  EXPECT_EQ(s, VString("hello there"));
  EXPECT_EQ(s.Exchange(VString("e"), VString("E")), 3);
  EXPECT_EQ(s, VString("hEllo thErE"));
  std::vector<VString> parts;
  VString("a,,b,").GetSubStrings(',', parts);
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_TRUE(parts[1].IsEmpty());
}

TEST(VStringCore, Numbers) {
  EXPECT_EQ(VString("  -42abc").GetLong(), -42);
  EXPECT_EQ(VString("99999999999").GetLong(), INT32_MAX);
  EXPECT_EQ(VString("99999999999999999999999").GetLong8(), INT64_MAX);
  EXPECT_EQ(VString("-9223372036854775808").GetLong8(), INT64_MIN);
  for (Real r : {0.1, 1e300, -2.5e-300, 123456789.125}) {
    VString s;
    s.FromReal(r);
    EXPECT_EQ(s.GetReal(), r);
  }
  VString h;
  h.FromHexLong(0xBEEF);
  EXPECT_EQ(h, VString("0xBEEF"));
  EXPECT_EQ(h.GetHexLong(), 0xBEEF);
}

TEST(VStringCore, NullIsNotEmpty) {
  VString s("x");
  s.SetNull(true);
  EXPECT_TRUE(s.IsNull());
  EXPECT_TRUE(s.IsEmpty());
  s.AppendCString("y");
  EXPECT_FALSE(s.IsNull());
}

TEST(VStreamCore, SwappedNumbersAndStringsRoundTrip) {
  for (bool swap : {false, true}) {
    VPtrStream out;
    out.SetNeedSwap(swap);
    out.OpenWriting();
    out.PutLong(0x01020304);
    out.PutLong8(-5);
    out.PutReal(3.25);
    out.PutString(VString("h\xC3\xA9"));
    ASSERT_EQ(out.CloseWriting(), VE_OK);
    if (swap) {
      EXPECT_EQ(out.GetDataPtr()[0], kIsLittleEndian ? 0x01 : 0x04);
    }
    VPtrStream in(out.GetDataPtr(), out.GetDataSize());
    in.SetNeedSwap(swap);
    in.OpenReading();
    EXPECT_EQ(in.GetLong(), 0x01020304);
    EXPECT_EQ(in.GetLong8(), -5);
    EXPECT_EQ(in.GetReal(), 3.25);
    VString s;
    EXPECT_EQ(in.GetString(s), VE_OK);
    EXPECT_EQ(s, VString("h\xC3\xA9"));
    EXPECT_EQ(in.CloseReading(), VE_OK);
  }
}

TEST(VStreamCore, TruncatedReadsFailAndStick) {
  uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 'a', 0};  // a text count far beyond the data
  VPtrStream in(bytes, sizeof bytes);
  in.OpenReading();
  VString s;
  EXPECT_EQ(in.GetString(s), VE_STREAM_BAD_DATA);
  EXPECT_EQ(in.GetLong(), 0);
  EXPECT_EQ(in.GetLastError(), VE_STREAM_BAD_DATA);
}

TEST(VErrorCore, NestedContextsKeepOrSilence) {
  {
    StErrorContextInstaller outer;
    {
      StErrorContextInstaller inner(false, true);
      ThrowError(VE_FILE_NOT_FOUND, VString("a.txt"));
      EXPECT_EQ(inner.GetLastError(), VE_FILE_NOT_FOUND);
    }
    EXPECT_EQ(outer.GetLastError(), VE_OK);  // not kept
    {
      StErrorContextInstaller inner;
      ThrowError(VE_MEMORY_FULL);
    }
    EXPECT_EQ(outer.GetLastError(), VE_MEMORY_FULL);
    VString message;
    outer.GetContext()->GetLastError()->GetErrorDescription(message);
    EXPECT_FALSE(message.IsEmpty());
  }
  EXPECT_EQ(COMPONENT_FROM_VERROR(VE_MEMORY_FULL), FourCC("vkit"));
  EXPECT_EQ(ERRCODE_FROM_VERROR(MAKE_VERROR(FourCC("Q7RT"), -10509)), -10509);
}
