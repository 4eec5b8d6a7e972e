#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONBinaryImporter.h"
#include "platform/bedrock/json/VJSONBinaryWriter.h"
#include "platform/bedrock/json/VJSONCloner.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/json/VJSONPropertyIterator.h"
#include "platform/bedrock/json/VJSONWriter.h"
#include "platform/bedrock/kernel/VRefPtr.h"

using namespace vkit;

namespace {

VJSONValue Parse(const std::string& text, uLONG options = 0, VError* outErr = nullptr) {
  StErrorContextInstaller quiet(false, true);
  VJSONValue v;
  VError err = VJSONImporter::ParseUTF8(text.data(), text.size(), v, options);
  if (outErr) *outErr = err;
  return v;
}

std::string Write(const VJSONValue& v, uLONG options = 0) {
  VString out;
  EXPECT_EQ(VE_OK, v.Stringify(out, options));
  return out.ToUTF8();
}

std::string RoundTrip(const std::string& text) { return Write(Parse(text)); }

}  // namespace

TEST(VJSONObject, KeepsInsertionOrderAcrossReplaceRemoveAndIndexGrowth) {
  VRefPtr<VJSONObject> o = AdoptRef(new VJSONObject);
  for (int i = 0; i < 40; ++i) o->SetProperty(VString(("k" + std::to_string(39 - i)).c_str()), VJSONValue(i));
  o->SetProperty(VString("k39"), VJSONValue("first"));  // replace keeps position 0
  EXPECT_TRUE(o->RemoveProperty(VString("k20")));
  EXPECT_FALSE(o->RemoveProperty(VString("k20")));
  EXPECT_EQ(39, o->GetPropertyCount());
  EXPECT_EQ("first", o->GetProperty(VString("k39")).GetString().ToUTF8());
  EXPECT_EQ(VString("k39"), o->GetPropertyAt(0).fName);
  EXPECT_EQ(VString("k19"), o->GetPropertyAt(19).fName);  // k20 was at 19; later ones moved up
  for (int i = 0; i < 40; ++i) {                            // every remaining name is still found
    VString name(("k" + std::to_string(i)).c_str());
    EXPECT_EQ(i != 20, o->HasProperty(name)) << i;
  }
  int n = 0;
  for (VJSONPropertyIterator it(o.Get()); it.IsValid(); ++it) ++n;
  EXPECT_EQ(39, n);
  bool found = true;
  EXPECT_TRUE(o->GetPropertyByIndex(39, &found).IsUndefined());
  EXPECT_FALSE(found);
}

TEST(VJSONObject, TypedReadsAndStamps) {
  VJSONValue v = Parse(R"({"s":"x","n":2.5,"b":true,"z":null})");
  VJSONObject* o = v.GetObject();
  ASSERT_NE(nullptr, o);
  VString s;
  Real n = 0;
  bool b = false;
  EXPECT_TRUE(o->GetPropertyAsString(VString("s"), s));
  EXPECT_FALSE(o->GetPropertyAsString(VString("n"), s));  // wrong type
  EXPECT_TRUE(o->GetPropertyAsNumber(VString("n"), n));
  EXPECT_EQ(2.5, n);
  EXPECT_TRUE(o->GetPropertyAsBool(VString("b"), b));
  EXPECT_TRUE(b);
  EXPECT_FALSE(o->GetPropertyAsBool(VString("missing"), b));

  uLONG before = o->GetPropertyStamp(VString("n"));
  EXPECT_NE(0u, before);
  o->SetProperty(VString("n"), VJSONValue(3));
  uLONG afterSet = o->GetPropertyStamp(VString("n"));
  EXPECT_NE(before, afterSet);
  o->TouchPropertyStamp(VString("n"));
  EXPECT_NE(afterSet, o->GetPropertyStamp(VString("n")));
  EXPECT_EQ(0u, o->GetPropertyStamp(VString("missing")));
}

TEST(VJSONArray, ZeroAndOneBasedAccessResizeAndStamps) {
  VRefPtr<VJSONArray> a = AdoptRef(new VJSONArray);
  EXPECT_TRUE(a->SetNth(3, VJSONValue("c")));  // grows with nulls
  EXPECT_EQ(3, a->GetCount());
  EXPECT_TRUE(a->GetAt(0).IsNull());
  EXPECT_EQ("c", a->GetAt(2).GetString().ToUTF8());
  EXPECT_TRUE(a->GetAt(3).IsUndefined());
  EXPECT_FALSE(a->SetAt(3, VJSONValue(1)));
  EXPECT_TRUE(a->Insert(0, VJSONValue(true)));
  EXPECT_TRUE(a->Remove(1, 2));
  EXPECT_EQ("[true,\"c\"]", Write(VJSONValue(a.Get())));
  EXPECT_TRUE(a->Resize(4, JSON_object));
  EXPECT_NE(a->GetAt(2).GetObject(), a->GetAt(3).GetObject());  // distinct objects
  EXPECT_FALSE(a->Resize(-1));
  uLONG s = a->GetStamp(1);
  a->SetAt(1, VJSONValue(5));
  EXPECT_NE(s, a->GetStamp(1));
  EXPECT_EQ(0u, a->GetStamp(9));
}

TEST(VJSONValue, SharingAndTypes) {
  VJSONValue a(JSON_object);
  VJSONValue b = a;  // shares the object
  b.GetObject()->SetProperty(VString("x"), VJSONValue(1));
  EXPECT_TRUE(a.GetObject()->HasProperty(VString("x")));
  EXPECT_EQ(JSON_undefined, VJSONValue().GetType());
  EXPECT_EQ(JSON_null, VJSONValue(static_cast<VJSONObject*>(nullptr)).GetType());
  EXPECT_EQ(0, VJSONValue("text").GetNumber());
  EXPECT_EQ("", VJSONValue(1.0).GetString().ToUTF8());
}

TEST(VJSONWriter, UndefinedDroppedFromObjectsNullInArrays) {
  VJSONValue v(JSON_object);
  v.GetObject()->SetProperty(VString("a"), VJSONValue());
  v.GetObject()->SetProperty(VString("b"), VJSONValue(1));
  VJSONValue arr(JSON_array);
  arr.GetArray()->Push(VJSONValue());
  v.GetObject()->SetProperty(VString("c"), arr);
  EXPECT_EQ(R"({"b":1,"c":[null]})", Write(v));

  VString out("stale");
  EXPECT_EQ(VE_OK, VJSONValue().Stringify(out));
  EXPECT_TRUE(out.IsEmpty());
  StErrorContextInstaller quiet(false, true);
  EXPECT_EQ(VE_JSON_NO_TEXT, VJSONValue().Stringify(out, kJSONWriterStrict));
}

TEST(VJSONWriter, NumbersReadBackExactly) {
  const Real cases[] = {0.1, 1e300, -0.0, 9007199254740993.0, 9007199254740992.0, 123, -45, 1e21,
                        5e-324, 1.7976931348623157e308, 0.30000000000000004, 1e-7};
  for (Real d : cases) {
    std::string text = Write(VJSONValue(d));
    VJSONValue back = Parse(text);
    ASSERT_TRUE(back.IsNumber()) << text;
    Real r = back.GetNumber();
    EXPECT_EQ(std::signbit(d), std::signbit(r)) << text;
    EXPECT_EQ(d, r) << text;
  }
  EXPECT_EQ("123", Write(VJSONValue(123.0)));
  EXPECT_EQ("0.1", Write(VJSONValue(0.1)));
  EXPECT_EQ("-0", Write(VJSONValue(-0.0)));
  VJSONValue a(JSON_array);
  a.GetArray()->Push(VJSONValue(std::nan("")));
  a.GetArray()->Push(VJSONValue(std::numeric_limits<Real>::infinity()));
  a.GetArray()->Push(VJSONValue(-std::numeric_limits<Real>::infinity()));
  EXPECT_EQ("[null,null,null]", Write(a));
}

TEST(VJSONImporter, NumbersBeyondIntegersAndDoubles) {
  EXPECT_EQ(18446744073709551617.0, Parse("18446744073709551617").GetNumber());
  EXPECT_TRUE(std::isinf(Parse("[1e400]").GetArray()->GetAt(0).GetNumber()));
  EXPECT_TRUE(std::signbit(Parse("-1e400").GetNumber()));
  EXPECT_EQ(0.0, Parse("1e-400").GetNumber());
  EXPECT_TRUE(std::isinf(Parse("0.5e400").GetNumber()));
  EXPECT_EQ(0.0, Parse("0.000000000000000000000000000001e-300").GetNumber());
}

TEST(VJSONWriter, EscapesAndSurrogates) {
  VString s;
  s.StdForModify() = u"q\"b\\/\n\t\x01\x1f\u00e9\U0001F600";
  s.AppendUniChar(0xD800);  // lone high
  s.AppendChar('x');
  s.AppendUniChar(0xDC00);  // lone low
  std::string text = Write(VJSONValue(s));
  EXPECT_EQ("\"q\\\"b\\\\/\\n\\t\\u0001\\u001f\xC3\xA9\xF0\x9F\x98\x80\\ud800x\\udc00\"", text);
  EXPECT_EQ(s, Parse(text).GetString());  // lone surrogates survive the round trip
  EXPECT_EQ("\"a\\/b\"", Write(VJSONValue("a/b"), kJSONWriterEscapeSlash));
}

TEST(VJSONWriter, PrettyPrintAndIndentHelpers) {
  VJSONValue v = Parse(R"({"a":[1,{}],"b":{"c":[]}})");
  EXPECT_EQ("{\n\t\"a\": [\n\t\t1,\n\t\t{}\n\t],\n\t\"b\": {\n\t\t\"c\": []\n\t}\n}", Write(v, kJSONWriterPrettyPrint));
  VJSONWriter w(kJSONWriterPrettyPrint);
  w.IncrementLevel();
  VString e("1");
  w.InsertIndentString(e);
  w.AppendIndentString(e);
  w.DecrementLevel();
  EXPECT_EQ("\n\t1\n", e.ToUTF8());
}

TEST(VJSONImporter, OrderDuplicatesAndScalars) {
  EXPECT_EQ(R"({"z":1,"a":3,"m":2})", RoundTrip(R"({"z":1,"a":2,"m":2,"a":3})"));
  EXPECT_EQ("\"\xC3\xA9\"", RoundTrip("\"\\u00e9\""));
  EXPECT_EQ("true", RoundTrip("  true \n"));
  EXPECT_EQ("null", RoundTrip("null"));
  EXPECT_EQ("-12.5", RoundTrip("-12.5"));
  EXPECT_EQ("{}", RoundTrip("\xEF\xBB\xBF{}"));  // byte-order mark
  VJSONValue v;
  EXPECT_EQ(VE_OK, VJSONImporter::ParseString(VString("[\"\xE2\x82\xAC\", {\"k\": [1]}]"), v));
  EXPECT_EQ("[\"\xE2\x82\xAC\",{\"k\":[1]}]", Write(v));
}

TEST(VJSONImporter, BrokenDocumentsFailCleanly) {
  const char* bad[] = {"",          "   ",        "[1,]",       "[1 2]",       "{\"a\" 1}",   "{\"a\":1,}",
                       "[nul]",     "[tru]",      "[truex]",    "\"abc\" x",   "123abc",      "[1] x",
                       "[\"a\tb\"]", "[01]",      "[1.]",       "[-]",         "{a:1}",       "[\"\\x\"]",
                       "[[[[",      "]",          "{\"a\":1}}", "[0x10]",      "[\"\\u12\"]", "[\"\xff\"]",
                       "[+1]",      "[.5]",       "[1e]",       "{\"a\":}",    "[,1]",        "\"open"};
  for (const char* text : bad) {
    StErrorContextInstaller errors(false, true);
    VError err = VE_OK;
    VJSONValue v = Parse(text, 0, &err);
    EXPECT_EQ(VE_JSON_PARSE, err) << text;
    EXPECT_TRUE(v.IsUndefined()) << text;
  }
}

TEST(VJSONImporter, ErrorCarriesLineAndIsPushed) {
  StErrorContextInstaller errors(false, true);
  VJSONValue v;
  VJSONImporter::ErrorInfo info;
  std::string text = "{\n  \"a\": 1,\n  \"b\": 01\n}";
  EXPECT_EQ(VE_JSON_PARSE, VJSONImporter::ParseUTF8(text.data(), text.size(), v, 0, &info));
  EXPECT_EQ(3, info.fLine);
  EXPECT_EQ(8, info.fColumn);
  ASSERT_EQ(VE_JSON_PARSE, errors.GetLastError());
  VString line;
  EXPECT_TRUE(errors.GetContext()->GetLastError()->GetParameter(VString("line"), line));
  EXPECT_EQ("3", line.ToUTF8());
}

TEST(VJSONImporter, NestingLimit) {
  auto nested = [](int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); };
  VError err = VE_OK;
  EXPECT_TRUE(Parse(nested(VJSONImporter::kMaxDepth), 0, &err).IsArray());
  EXPECT_EQ(VE_OK, err);
  Parse(nested(VJSONImporter::kMaxDepth + 1), 0, &err);
  EXPECT_EQ(VE_JSON_TOO_DEEP, err);
  Parse(std::string(100000, '['), 0, &err);
  EXPECT_EQ(VE_JSON_TOO_DEEP, err);
}

TEST(VJSONImporter, TolerantOptions) {
  const std::string text = "{ // comment\n \"a\": [1, 2, /* two */ ],\n \"u\": \"http://x\" }";
  VError err = VE_OK;
  Parse(text, 0, &err);
  EXPECT_EQ(VE_JSON_PARSE, err);
  VJSONValue v = Parse(text, kJSONImporterAllowComments | kJSONImporterAllowTrailingCommas, &err);
  EXPECT_EQ(VE_OK, err);
  EXPECT_EQ(R"({"a":[1,2],"u":"http://x"})", Write(v));
  Parse("[1,]", kJSONImporterAllowComments, &err);  // comments alone do not allow the comma
  EXPECT_EQ(VE_JSON_PARSE, err);
}

TEST(VJSONCloner, DeepCopyAndCycles) {
  VJSONValue v = Parse(R"({"a":{"b":[1,{"c":2}]},"s":"t"})");
  VJSONValue copy;
  VJSONCloner cloner;
  ASSERT_EQ(VE_OK, cloner.CloneObject(v.GetObject(), copy));
  EXPECT_NE(v.GetObject(), copy.GetObject());
  EXPECT_NE(v.GetObject()->GetProperty(VString("a")).GetObject(), copy.GetObject()->GetProperty(VString("a")).GetObject());
  EXPECT_EQ(Write(v), Write(copy));

  // A cycle: both the cloner and the writers refuse it instead of looping.
  VJSONValue inner = v.GetObject()->GetProperty(VString("a"));
  inner.GetObject()->SetProperty(VString("loop"), v);
  StErrorContextInstaller errors(false, true);
  VJSONValue bad(1.0);
  EXPECT_EQ(VE_JSON_CYCLE, cloner.CloneValue(v, bad));
  EXPECT_TRUE(bad.IsUndefined());
  VString text;
  EXPECT_EQ(VE_JSON_CYCLE, v.Stringify(text));
  EXPECT_TRUE(text.IsEmpty());
  std::vector<uint8_t> bytes;
  EXPECT_EQ(VE_JSON_CYCLE, VJSONBinaryWriter().WriteToBuffer(v, bytes));
  EXPECT_EQ(VE_OK, VJSONCloner().CloneValue(inner.GetObject()->GetProperty(VString("s")), bad));
  inner.GetObject()->RemoveProperty(VString("loop"));  // break the cycle so that it is freed
  // The same object twice (no cycle) is fine.
  v.GetObject()->SetProperty(VString("again"), inner);
  EXPECT_EQ(VE_OK, v.Stringify(text));
}

TEST(VJSONBinary, RoundTripBothByteOrders) {
  VJSONValue v = Parse(R"({"n":-0.0,"big":1e300,"s":"\ud800\u00e9","a":[null,true,false,{"x":[]}],"e":{}})");
  v.GetObject()->SetProperty(VString("u"), VJSONValue());  // undefined survives the binary form
  for (uLONG order : {uLONG(kJSONBinaryLittleEndian), uLONG(kJSONBinaryBigEndian)}) {
    std::vector<uint8_t> bytes;
    ASSERT_EQ(VE_OK, VJSONBinaryWriter(order).WriteToBuffer(v, bytes));
    EXPECT_EQ(order == kJSONBinaryLittleEndian ? 'L' : 'B', char(bytes[4]));
    VJSONValue back;
    ASSERT_EQ(VE_OK, VJSONBinaryImporter::ReadFromBuffer(bytes.data(), bytes.size(), back));
    EXPECT_EQ(Write(v), Write(back));
    EXPECT_TRUE(back.GetObject()->HasProperty(VString("u")));
    EXPECT_TRUE(std::signbit(back.GetObject()->GetProperty(VString("n")).GetNumber()));
    EXPECT_EQ(v.GetObject()->GetProperty(VString("s")).GetString(), back.GetObject()->GetProperty(VString("s")).GetString());
  }
}

TEST(VJSONBinary, DamagedDataRejected) {
  VJSONValue v = Parse(R"({"name":"value","list":[1,2,3]})");
  std::vector<uint8_t> bytes;
  ASSERT_EQ(VE_OK, VJSONBinaryWriter().WriteToBuffer(v, bytes));
  StErrorContextInstaller errors(false, true);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {  // every truncation fails
    VJSONValue back(1.0);
    VError err = VJSONBinaryImporter::ReadFromBuffer(bytes.data(), cut, back);
    EXPECT_TRUE(err == VE_STREAM_BAD_DATA || err == VE_STREAM_BAD_SIGNATURE) << cut;
    EXPECT_TRUE(back.IsUndefined());
  }
  std::vector<uint8_t> huge = bytes;  // an array count far beyond the data
  huge[6] = JSON_array;
  huge[7] = huge[8] = huge[9] = 0xFF;
  huge[10] = 0x7F;
  VJSONValue back;
  EXPECT_EQ(VE_STREAM_BAD_DATA, VJSONBinaryImporter::ReadFromBuffer(huge.data(), huge.size(), back));
  std::vector<uint8_t> badType = bytes;
  badType[6] = 42;
  EXPECT_EQ(VE_STREAM_BAD_DATA, VJSONBinaryImporter::ReadFromBuffer(badType.data(), badType.size(), back));
  std::vector<uint8_t> badMagic = bytes;
  badMagic[0] = 'X';
  EXPECT_EQ(VE_STREAM_BAD_SIGNATURE, VJSONBinaryImporter::ReadFromBuffer(badMagic.data(), badMagic.size(), back));
}

// Strings are decoded sixteen bytes and escaped eight units at a time: every kind of unit
// that leaves the fast path is tried at every position around those block edges, in keys
// and values, and must read and write back exactly.
TEST(VJSONImporter, StringsAcrossBlockEdges) {
  struct Case {
    const char* json;     // the unit as it stands in JSON text
    std::u16string text;  // what it decodes to
    const char* written;  // how the writer puts it back
  };
  const Case cases[] = {
      {"\xC3\xA9", u"\u00e9", "\xC3\xA9"},
      {"\xE2\x82\xAC", u"\u20ac", "\xE2\x82\xAC"},
      {"\xF0\x9F\x98\x80", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"\\n", u"\n", "\\n"},
      {"\\\"", u"\"", "\\\""},
      {"\\\\", u"\\", "\\\\"},
      {"\\/", u"/", "/"},
      {"\\u0001", u"\u0001", "\\u0001"},
      {"\\u007f", u"\u007f", "\x7f"},
      {"\\ud83d\\ude00", u"\U0001F600", "\xF0\x9F\x98\x80"},
      {"\\ud800", std::u16string(1, char16_t(0xD800)), "\\ud800"},
      {"\\udfff", std::u16string(1, char16_t(0xDFFF)), "\\udfff"},
  };
  for (const Case& c : cases) {
    for (size_t before = 0; before <= 34; ++before) {
      const std::string pad(before, 'a'), tail(before % 5, 'z');
      const std::string body = pad + c.json + tail;
      const std::u16string expected = std::u16string(before, u'a') + c.text + std::u16string(before % 5, u'z');
      SCOPED_TRACE(body);
      VJSONValue v = Parse("{\"" + body + "\":[\"" + body + "\"]}");
      ASSERT_TRUE(v.IsObject());
      const VJSONObject::Property& p = v.GetObject()->GetPropertyAt(0);
      EXPECT_EQ(expected, p.fName.Std());
      EXPECT_EQ(expected, p.fValue.GetArray()->GetAt(0).GetString().Std());
      const std::string written = pad + c.written + tail;
      EXPECT_EQ("{\"" + written + "\":[\"" + written + "\"]}", Write(v));
    }
  }
  // A raw control character or a string cut short fails, wherever it falls in a block.
  for (size_t before = 0; before <= 34; ++before) {
    VError err = VE_OK;
    EXPECT_TRUE(Parse("[\"" + std::string(before, 'a') + "\x01\"]", 0, &err).IsUndefined());
    EXPECT_EQ(VE_JSON_PARSE, err);
    EXPECT_TRUE(Parse("\"" + std::string(before, 'a'), 0, &err).IsUndefined());
    EXPECT_EQ(VE_JSON_PARSE, err);
  }
}

// Long strings and deep pretty printing pass through the writer's staging buffer in pieces.
TEST(VJSONWriter, LongStringsAndDeepIndentation) {
  std::u16string big;
  for (int i = 0; i < 30000; ++i) big += (i % 97 == 0) ? u'\n' : char16_t(u'a' + i % 26);
  VString out;
  ASSERT_EQ(VE_OK, VJSONValue(VString(std::u16string(big))).Stringify(out));
  VJSONValue back = Parse(out.ToUTF8());
  EXPECT_EQ(big, back.GetString().Std());
  std::string escapes(20000, '\x01');
  ASSERT_EQ(VE_OK, VJSONValue(VString(std::string_view(escapes))).Stringify(out));
  EXPECT_EQ(size_t(20000 * 6 + 2), size_t(out.GetLength()));

  // A caller's own level may go past what one piece of the buffer holds.
  VJSONWriter writer(kJSONWriterPrettyPrint);
  for (int i = 0; i < 9000; ++i) writer.IncrementLevel();
  std::u16string appended;
  ASSERT_EQ(VE_OK, writer.AppendValue(Parse("[1]"), appended));
  EXPECT_EQ(u"[\n" + std::u16string(9001, u'\t') + u"1\n" + std::u16string(9000, u'\t') + u"]", appended);
  std::string nested = std::string(1000, '[') + std::string(1000, ']');
  ASSERT_EQ(VE_OK, Parse(nested).Stringify(out, kJSONWriterPrettyPrint));
  EXPECT_EQ(nested, Write(Parse(out.ToUTF8())));
}
