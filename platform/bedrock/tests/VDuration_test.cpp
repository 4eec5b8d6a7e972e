#include "platform/bedrock/time/VDuration.h"

#include <gtest/gtest.h>

#include "platform/bedrock/streams/VPtrStream.h"

using namespace vkit;

namespace {
std::string Text(const VDuration& d) {
  VString s;
  d.GetString(s);
  return s.ToUTF8();
}
std::string XmlText(const VDuration& d, sLONG options) {
  VString s;
  d.GetXMLString(s, options);
  return s.ToUTF8();
}
}  // namespace

TEST(VDuration, ArithmeticAndParts) {
  VDuration d;
  d.FromDuration(1, 2, 3, 4, 5);
  EXPECT_EQ(d.ConvertToMilliseconds(), 93784005);
  sLONG8 days;
  sLONG h, m, s, ms;
  (-d).GetDuration(days, h, m, s, ms);
  EXPECT_EQ((std::vector<sLONG8>{days, h, m, s, ms}), (std::vector<sLONG8>{1, 2, 3, 4, 5}));
  EXPECT_TRUE((-d).IsNegative());
  EXPECT_EQ((d + VDuration::Seconds(56)).ConvertToSeconds(), 93840);
  EXPECT_EQ((d - d).ConvertToMilliseconds(), 0);
  EXPECT_EQ((VDuration::Seconds(-90)).ConvertToMinutes(), -1);  // truncates toward zero
  EXPECT_TRUE(d.Divide(5));
  EXPECT_EQ(d.ConvertToMilliseconds(), 18756801);
  EXPECT_FALSE(d.Divide(0));
  EXPECT_EQ(d.ConvertToMilliseconds(), 18756801);
  // Overflow saturates instead of wrapping.
  EXPECT_EQ((VDuration(INT64_MAX) + VDuration(1)).ConvertToMilliseconds(), INT64_MAX);
  EXPECT_EQ((VDuration(INT64_MIN) - VDuration(1)).ConvertToMilliseconds(), -INT64_MAX);
  EXPECT_EQ((VDuration::Seconds(INT64_MAX / 10)).ConvertToMilliseconds(), INT64_MAX);
  VDuration big(-INT64_MAX);
  big.Multiply(2);
  EXPECT_EQ(big.ConvertToMilliseconds(), -INT64_MAX);
  EXPECT_LT(VDuration(1), VDuration(2));
  VDuration null;
  null.SetNull();
  EXPECT_LT(null, VDuration(-5));
}

TEST(VDuration, TextForms) {
  struct Case { sLONG8 ms; const char* text; const char* xml0; const char* xml1; } cases[] = {
      {0, "0:00:00", "PT0S", "PT0S"},
      {93784005, "26:03:04.005", "PT26H3M4.005S", "P1DT2H3M4.005S"},
      {-3600000, "-1:00:00", "-PT1H", "-PT1H"},
      {86400000, "24:00:00", "PT24H", "P1D"},
      {1500, "0:00:01.500", "PT1.5S", "PT1.5S"},
  };
  for (const auto& c : cases) {
    const VDuration d(c.ms);
    EXPECT_EQ(Text(d), c.text);
    EXPECT_EQ(XmlText(d, XSO_Duration_Default), c.xml0);
    EXPECT_EQ(XmlText(d, XSO_Duration_WithDays), c.xml1);
    VDuration back;
    back.FromString(VString(c.text));
    EXPECT_EQ(back.ConvertToMilliseconds(), c.ms) << c.text;
    for (const char* x : {c.xml0, c.xml1}) {
      EXPECT_TRUE(back.FromXMLString(VString(x))) << x;
      EXPECT_EQ(back.ConvertToMilliseconds(), c.ms) << x;
    }
  }
  VDuration d;
  EXPECT_TRUE(d.FromXMLString(VString("P1Y2M3W4DT5H6M7.8S")));
  EXPECT_EQ(d.ConvertToMilliseconds(), ((365 + 60 + 21 + 4) * 24 + 5) * 3600000LL + 6 * 60000 + 7800);
  for (const char* bad : {"", "P", "PT", "P1DT", "1H", "PT1.5H", "P1H", "PT1S2M", "PT1M1M", "P-1D", "PTxS"}) {
    EXPECT_FALSE(d.FromXMLString(VString(bad))) << bad;
    EXPECT_TRUE(d.IsNull()) << bad;
  }
  for (const char* bad : {"1:60:00", "1:2", "abc", "1:00:00x"}) {
    d.FromString(VString(bad));
    EXPECT_TRUE(d.IsNull()) << bad;
  }
  d.FromString(VString("-2:30"));
  EXPECT_EQ(d.ConvertToMinutes(), -150);
}

TEST(VDuration, StreamFormInBothByteOrders) {
  VDuration null;
  null.SetNull();
  const VDuration values[] = {VDuration(93784005), VDuration(-1), null, VDuration(INT64_MAX)};
  for (bool swap : {false, true}) {
    VPtrStream out;
    out.SetNeedSwap(swap);
    out.OpenWriting();
    for (const auto& v : values) v.WriteToStream(&out);
    out.CloseWriting();
    VPtrStream in(out.GetDataPtr(), out.GetDataSize());
    in.SetNeedSwap(swap);
    in.OpenReading();
    for (const auto& v : values) {
      VDuration back(7);
      EXPECT_EQ(back.ReadFromStream(&in), VE_OK);
      EXPECT_EQ(back, v);
    }
    VDuration past;
    EXPECT_EQ(past.ReadFromStream(&in), VE_STREAM_EOF);
  }
}
