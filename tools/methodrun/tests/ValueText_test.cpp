// The runner's value texts: what the language corpus compares, so every kind it prints.
#include <gtest/gtest.h>

#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "tools/methodrun/ValueText.h"

namespace q7::methodrun {
namespace {

std::string Text(const vkit::VString& s) {
  champvar v;
  BuildEmptyCV(kCV_Undefined, 0, v);
  VStringToCV(s, v);
  std::string out = FormatValue(v);
  effcv(v);
  return out;
}

TEST(ValueText, ScalarsAsTheLanguageWritesThem) {
  champvar v;
  BuildEmptyCV(kCV_Long, 0, v);
  v.SetLong(-42);
  EXPECT_EQ(FormatValue(v), "-42");
  BuildEmptyCV(kCV_Real, 0, v);
  v.SetReal(0.1 + 0.2);
  EXPECT_EQ(FormatValue(v), "0.3");
  v.SetReal(50000005000000.0);
  EXPECT_EQ(FormatValue(v), "50000005000000");
  BuildEmptyCV(kCV_Boolean, 0, v);
  v.SetBool(true);
  EXPECT_EQ(FormatValue(v), "True");
  BuildEmptyCV(kCV_Time, 0, v);
  v.SetLong(3600 * 25 + 61);
  EXPECT_EQ(FormatValue(v), "?25:01:01?");
  BuildEmptyCV(kCV_Date, 0, v);
  v.Set(datum{31, 1, 2024});
  EXPECT_EQ(FormatValue(v), "!2024-01-31!");
  BuildEmptyCV(kCV_Undefined, 0, v);
  EXPECT_EQ(FormatValue(v), "undefined");
  BuildEmptyCV(kCV_Null, 0, v);
  EXPECT_EQ(FormatValue(v), "null");
}

TEST(ValueText, TextsQuotedEscapedAndCutWithTheirLength) {
  EXPECT_EQ(Text(vkit::VString("")), "\"\"");
  EXPECT_EQ(Text(vkit::VString("a\"b\\c\nd\te\r\x01")), "\"a\\\"b\\\\c\\nd\\te\\r\\x01\"");
  EXPECT_EQ(Text(vkit::VString("été ✓")), "\"été ✓\"");
  const std::string sixty(kMaxShownCharacters, 'x');
  EXPECT_EQ(Text(vkit::VString(sixty.c_str())), "\"" + sixty + "\"");
  EXPECT_EQ(Text(vkit::VString((sixty + "yz").c_str())), "\"" + sixty + "\"... (62 characters)");
  // A character outside the basic plane straddling the cut is left out whole.
  const std::string cut(kMaxShownCharacters - 1, 'x');
  EXPECT_EQ(Text(vkit::VString((cut + "\xF0\x9F\x98\x80" + "tail").c_str())), "\"" + cut + "\"... (65 characters)");
}

TEST(ValueText, ArraysFromElementOneAndCutAfterTwentyElements) {
  champvar a;
  ASSERT_EQ(NewLongArray(a, 0), 0);
  EXPECT_EQ(FormatValue(a), "[]");
  for (sLONG i = 1; i <= 25; ++i) ASSERT_EQ(AddLongToArray(a, i * i), 0);
  EXPECT_EQ(FormatValue(a),
            "[1, 4, 9, 16, 25, 36, 49, 64, 81, 100, 121, 144, 169, 196, 225, 256, 289, 324, 361, 400, "
            "... (25 elements)]");
  effcv(a);
  ASSERT_EQ(NewStrUnicodeArray(a, 0), 0);
  ASSERT_EQ(AddStringToArray(a, vkit::VString("one")), 0);
  ASSERT_EQ(AddStringToArray(a, vkit::VString("t\"wo")), 0);
  EXPECT_EQ(FormatValue(a), "[\"one\", \"t\\\"wo\"]");
  effcv(a);
  ASSERT_EQ(NewRealArray(a, 2), 0);
  EXPECT_EQ(FormatValue(a), "[0, 0]");
  effcv(a);
}

TEST(ValueText, ObjectsAndCollectionsAsJSON) {
  auto* inner = new vkit::VJSONObject();
  inner->SetProperty(vkit::VString("value"), vkit::VJSONValue(sLONG(1)));
  auto* o = new vkit::VJSONObject();
  o->SetProperty(vkit::VString("name"), vkit::VJSONValue("box"));
  o->SetProperty(vkit::VString("inner"), vkit::VJSONValue(inner));
  inner->Release();
  champvar v;
  BuildEmptyCV(kCV_Object, 0, v);
  v.SetObject(o);
  EXPECT_EQ(FormatValue(v), "{\"name\":\"box\",\"inner\":{\"value\":1}}");
  effcv(v);

  auto* c = new vkit::VJSONArray();
  c->Push(vkit::VJSONValue("a"));
  c->Push(vkit::VJSONValue(vkit::JSON_null));
  c->Push(vkit::VJSONValue(Real(2.5)));
  BuildEmptyCV(kCV_Collection, 0, v);
  v.SetCollection(c);
  EXPECT_EQ(FormatValue(v), "[\"a\",null,2.5]");
  effcv(v);
}

}  // namespace
}  // namespace q7::methodrun
