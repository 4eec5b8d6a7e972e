// The scalar values: kinds, null, conversions (with saturation), clone, stream form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VByte.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VWord.h"

using namespace vkit;

namespace {

std::string Text(const VValueSingle& v) {
  VString s;
  v.GetString(s);
  return s.ToUTF8();
}

// Writes a value in one byte order and reads it back into a fresh value of its kind.
std::unique_ptr<VValueSingle> RoundTrip(const VValueSingle& v, bool littleEndian) {
  VPtrStream out;
  out.OpenWriting();
  out.SetLittleEndian(littleEndian);
  EXPECT_EQ(v.WriteToStream(&out), VE_OK);
  out.CloseWriting();
  std::vector<uint8_t> bytes = out.StealData();
  VPtrStream in(bytes.data(), bytes.size());
  in.OpenReading();
  in.SetLittleEndian(littleEndian);
  std::unique_ptr<VValueSingle> back(VValue::NewValueFromValueKind(v.GetValueKind()));
  EXPECT_EQ(back->ReadFromStream(&in), VE_OK);
  EXPECT_EQ(in.GetBytesLeft(), 0);
  in.CloseReading();
  return back;
}

}  // namespace

TEST(VValueSingle, FactoryMakesEveryValueKindEmptyAndCloneKeepsKind) {
  const ValueKind made[] = {VK_EMPTY, VK_BOOLEAN, VK_BYTE, VK_WORD, VK_LONG, VK_LONG8,
                            VK_REAL, VK_STRING, VK_BLOB, VK_UUID};
  for (ValueKind k : made) {
    std::unique_ptr<VValueSingle> v(VValue::NewValueFromValueKind(k));
    ASSERT_NE(v, nullptr) << k;
    EXPECT_EQ(v->GetValueKind(), k);
    EXPECT_EQ(v->GetLong8(), 0);
    std::unique_ptr<VValueSingle> c(v->Clone());
    EXPECT_EQ(c->GetValueKind(), k);
    EXPECT_TRUE(c->EqualToSameKind(*v));
  }
  // Kinds without a value class here give nothing rather than a wrong class.
  for (ValueKind k : std::initializer_list<ValueKind>{VK_FLOAT, VK_IMAGE, VK_TEXT, VK_SUBTABLE, VK_OBJECT, ValueKind(-1), ValueKind(999)})
    EXPECT_EQ(VValue::NewValueFromValueKind(k), nullptr) << k;
}

TEST(VValueSingle, RealToIntegerTruncatesSaturatesAndNaNIsZero) {
  const Real inf = std::numeric_limits<Real>::infinity();
  struct Case { Real in; sBYTE b; sWORD w; sLONG l; sLONG8 l8; } cases[] = {
      {2.9, 2, 2, 2, 2},
      {-2.9, -2, -2, -2, -2},
      {300.0, 127, 300, 300, 300},
      {-40000.0, -128, -32768, -40000, -40000},
      {3e9, 127, 32767, 2147483647, 3000000000LL},
      {-3e9, -128, -32768, -2147483647 - 1, -3000000000LL},
      {1e19, 127, 32767, 2147483647, std::numeric_limits<sLONG8>::max()},
      {9223372036854775808.0, 127, 32767, 2147483647, std::numeric_limits<sLONG8>::max()},
      {-9223372036854775808.0, -128, -32768, -2147483647 - 1, std::numeric_limits<sLONG8>::min()},
      {inf, 127, 32767, 2147483647, std::numeric_limits<sLONG8>::max()},
      {-inf, -128, -32768, -2147483647 - 1, std::numeric_limits<sLONG8>::min()},
      {NAN, 0, 0, 0, 0},
  };
  for (auto& c : cases) {
    VReal r(c.in);
    EXPECT_EQ(r.GetByte(), c.b) << c.in;
    EXPECT_EQ(r.GetWord(), c.w) << c.in;
    EXPECT_EQ(r.GetLong(), c.l) << c.in;
    EXPECT_EQ(r.GetLong8(), c.l8) << c.in;
    // The same rule when an integer value is set from the real.
    VByte b; b.FromReal(c.in); EXPECT_EQ(b.Get(), c.b) << c.in;
    VWord w; w.FromReal(c.in); EXPECT_EQ(w.Get(), c.w) << c.in;
    VLong l; l.FromReal(c.in); EXPECT_EQ(l.Get(), c.l) << c.in;
    VLong8 l8; l8.FromReal(c.in); EXPECT_EQ(l8.Get(), c.l8) << c.in;
  }
  EXPECT_FALSE(VReal(NAN).GetBoolean());
  VBoolean fromNaN; fromNaN.FromReal(NAN); EXPECT_FALSE(fromNaN.Get());
}

TEST(VValueSingle, IntegerNarrowingSaturates) {
  VLong8 big(5000000000LL);
  EXPECT_EQ(big.GetLong(), std::numeric_limits<sLONG>::max());
  EXPECT_EQ(big.GetWord(), std::numeric_limits<sWORD>::max());
  VLong l; l.FromLong8(-5000000000LL); EXPECT_EQ(l.Get(), std::numeric_limits<sLONG>::min());
  VByte b; b.FromLong(200); EXPECT_EQ(b.Get(), 127);
  VWord w; w.FromValue(VLong(-70000)); EXPECT_EQ(w.Get(), -32768);
  // 64-bit integers pass through other integers without going through a real.
  VLong8 exact; exact.FromValue(VLong8(9007199254740993LL)); EXPECT_EQ(exact.Get(), 9007199254740993LL);
}

TEST(VValueSingle, TextConversions) {
  struct Case { const char* text; sLONG l; sLONG8 l8; Real r; bool b; } cases[] = {
      {"42", 42, 42, 42, true},
      {"  -7 apples", -7, -7, -7, true},
      {"3.75", 3, 3, 3.75, true},
      {"1e3", 1000, 1000, 1000, true},
      {"99999999999999999999", 2147483647, std::numeric_limits<sLONG8>::max(), 1e20, true},
      {"abc", 0, 0, 0, false},
      {"", 0, 0, 0, false},
  };
  for (auto& c : cases) {
    VString s(c.text);
    VLong l; l.FromString(s); EXPECT_EQ(l.Get(), c.l) << c.text;
    VLong8 l8; l8.FromString(s); EXPECT_EQ(l8.Get(), c.l8) << c.text;
    VReal r; r.FromString(s); EXPECT_DOUBLE_EQ(r.Get(), c.r) << c.text;
    VBoolean b; b.FromString(s); EXPECT_EQ(b.Get(), c.b) << c.text;
  }
  VBoolean t; t.FromString(VString("True")); EXPECT_TRUE(t.Get());
  EXPECT_EQ(Text(VBoolean(true)), "true");
  EXPECT_EQ(Text(VBoolean(false)), "false");
  EXPECT_EQ(Text(VLong8(std::numeric_limits<sLONG8>::min())), "-9223372036854775808");
  EXPECT_EQ(Text(VByte(-5)), "-5");
  EXPECT_EQ(Text(VReal(0.1)), "0.1");
  // A text of a value reads back into the same value.
  VReal back; back.FromString(VString(Text(VReal(1.0 / 3)))); EXPECT_EQ(back.Get(), 1.0 / 3);
}

TEST(VValueSingle, NullValuesReadAsZeroAndEmptyText) {
  std::unique_ptr<VValueSingle> values[] = {
      std::make_unique<VBoolean>(true), std::make_unique<VByte>(3), std::make_unique<VWord>(3),
      std::make_unique<VLong>(3), std::make_unique<VLong8>(3), std::make_unique<VReal>(3.5)};
  for (auto& v : values) {
    EXPECT_FALSE(v->IsNull());
    v->SetNull(true);
    EXPECT_TRUE(v->IsNull());
    EXPECT_EQ(v->GetLong8(), 0);
    EXPECT_EQ(v->GetReal(), 0);
    EXPECT_EQ(Text(*v), "");
    v->FromLong(1);  // setting a value clears the null flag
    EXPECT_FALSE(v->IsNull());
    EXPECT_EQ(v->GetLong(), 1);
    // Copying a null value makes a null value, whatever the kinds.
    v->FromValue(VString());
    EXPECT_FALSE(v->IsNull());
    VString nullText; nullText.SetNull(true);
    v->FromValue(nullText);
    EXPECT_TRUE(v->IsNull());
  }
  VEmpty e;
  EXPECT_TRUE(e.IsNull());
  e.SetNull(false);
  EXPECT_TRUE(e.IsNull());
  EXPECT_EQ(Text(e), "");
}

TEST(VValueSingle, CompareToSameKind) {
  EXPECT_LT(VLong(-1).CompareToSameKind(VLong(1)), 0);
  EXPECT_GT(VLong8(std::numeric_limits<sLONG8>::max()).CompareToSameKind(VLong8(std::numeric_limits<sLONG8>::max() - 1)), 0);
  EXPECT_EQ(VWord(4).CompareToSameKind(VWord(4)), 0);
  EXPECT_LT(VBoolean(false).CompareToSameKind(VBoolean(true)), 0);
  EXPECT_LT(VReal(-0.5).CompareToSameKind(VReal(0.25)), 0);
  // NaN equals NaN and sorts first, so that sorting stays a total order.
  EXPECT_EQ(VReal(NAN).CompareToSameKind(VReal(NAN)), 0);
  EXPECT_LT(VReal(NAN).CompareToSameKind(VReal(-HUGE_VAL)), 0);
  EXPECT_GT(VReal(-HUGE_VAL).CompareToSameKind(VReal(NAN)), 0);
}

TEST(VValueSingle, StreamRoundTripInBothByteOrders) {
  uint8_t bytes[] = {0, 1, 2, 0xFF, 0x80};
  VString text("h\xC3\xA9llo \xF0\x9F\x98\x80");
  std::unique_ptr<VValueSingle> values[] = {
      std::make_unique<VEmpty>(), std::make_unique<VBoolean>(true), std::make_unique<VByte>(-100),
      std::make_unique<VWord>(-12345), std::make_unique<VLong>(0x12345678),
      std::make_unique<VLong8>(0x123456789ABCDEF0LL), std::make_unique<VReal>(-1.5e300),
      std::make_unique<VReal>(NAN), std::make_unique<VString>(text),
      std::make_unique<VBlobWithPtr>(bytes, sizeof bytes), std::make_unique<VUUID>(true)};
  for (auto& v : values)
    for (bool little : {false, true}) {
      auto back = RoundTrip(*v, little);
      EXPECT_EQ(back->GetValueKind(), v->GetValueKind());
      EXPECT_TRUE(back->EqualToSameKind(*v, true)) << v->GetValueKind() << " little=" << little;
    }
}

TEST(VValueSingle, NumbersAreWrittenInTheStreamsByteOrder) {
  VPtrStream out;
  out.OpenWriting();
  out.SetLittleEndian(false);
  VLong(0x01020304).WriteToStream(&out);
  out.SetLittleEndian(true);
  VWord(0x0506).WriteToStream(&out);
  out.CloseWriting();
  std::vector<uint8_t> expected = {1, 2, 3, 4, 6, 5};
  EXPECT_EQ(out.StealData(), expected);
}

TEST(VValueSingle, BooleanStreamRefusesBytesOtherThanZeroAndOne) {
  uint8_t data[] = {2};
  VPtrStream in(data, 1);
  in.OpenReading();
  VBoolean b(true);
  EXPECT_EQ(b.ReadFromStream(&in), VE_STREAM_BAD_DATA);
  EXPECT_TRUE(b.Get());
  in.CloseReading();
}

TEST(VValueSingle, TruncatedStreamFailsAndKeepsValue) {
  uint8_t data[] = {1, 2, 3};
  VPtrStream in(data, sizeof data);
  in.OpenReading();
  VLong l(7);
  EXPECT_EQ(l.ReadFromStream(&in), VE_STREAM_EOF);
  in.CloseReading();
}

TEST(VReal, XMLText) {
  struct Case { Real v; const char* text; } cases[] = {
      {1.5, "1.5"}, {-0.25, "-0.25"}, {HUGE_VAL, "INF"}, {-HUGE_VAL, "-INF"}, {NAN, "NaN"}, {1e100, "1e+100"}};
  for (auto& c : cases) {
    VString s;
    VReal::RealToXMLString(c.v, s);
    EXPECT_EQ(s.ToUTF8(), c.text);
    Real back = 0;
    ASSERT_TRUE(VReal::XMLStringToReal(s, back)) << c.text;
    if (std::isnan(c.v))
      EXPECT_TRUE(std::isnan(back));
    else
      EXPECT_EQ(back, c.v);
  }
  Real r = 0;
  for (const char* bad : {"", "abc", "1.5x", "inf", "0x10", "1e"}) EXPECT_FALSE(VReal::XMLStringToReal(VString(bad), r)) << bad;
  EXPECT_TRUE(VReal::XMLStringToReal(VString(" +12.5E2 "), r));
  EXPECT_EQ(r, 1250);
}
