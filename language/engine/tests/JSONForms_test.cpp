// JSON forms of values: every kind with a JSON form round-trips through the toolbox JSON
// value, and the texts the language's writer makes pass jq.
#include <cstdio>
#include <fstream>

#include "language/engine/tests/FormsTestSupport.h"
#include "language/values/forms/JSONValues.h"
#include "language/values/forms/VJSONWriterQ7.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/tests/LegacyTestSupport.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONImporter.h"
#include "platform/bedrock/json/VJSONObject.h"

namespace q7 {
namespace {

using test::Cell;
using test::Name;

// jq's compact form of the text, or "!" when jq refuses it.
std::string Jq(const vkit::VString& text) {
  char path[] = "/tmp/q7jsonXXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "!";
  std::string utf8 = text.ToUTF8();
  FILE* f = fdopen(fd, "w");
  fwrite(utf8.data(), 1, utf8.size(), f);
  fclose(f);
  std::string out;
  if (FILE* p = popen((std::string("jq -c . '") + path + "' 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    if (pclose(p) != 0) out = "!";
  }
  std::remove(path);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

class JSONForms : public ::testing::Test {
 protected:
  void SetUp() override {
    fRoot = vkit::AdoptRef(new VDBLanguageRoot(true));
    fContext = std::make_unique<VDBLanguageContext>(fRoot.Get());
    fContext->SetLocalDates(false);
    q7test::UseGeneratedTables();  // legacy texts convert through the Mac Roman tables
  }
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  std::unique_ptr<VDBLanguageContext> fContext;
};

TEST_F(JSONForms, ValuesStringifyToTextsThatJqReadsAsExpected) {
  struct Case {
    const char* fName;
    std::function<champvar()> fMake;
    const char* fJq;  // jq -c output
  };
  const std::vector<Case> cases = {
      {"real", [] { champvar v = Cell(kCV_Real); v.SetReal(1.5); return v; }, "1.5"},
      {"int32", [] { champvar v = Cell(kCV_Long); v.SetLong(-7); return v; }, "-7"},
      {"int64", [] { champvar v = Cell(kCV_Long8); v.SetLong8(4294967296LL); return v; }, "4294967296"},
      {"time", [] { champvar v = Cell(kCV_Time); v.SetLong(90); return v; }, "90000"},
      {"boolean", [] { champvar v = Cell(kCV_Boolean); v.SetBool(true); return v; }, "true"},
      {"null", [] { return Cell(kCV_Null); }, "null"},
      {"date", [] { champvar v = Cell(kCV_Date); v.SetDate({5, 3, 2024}); return v; }, "\"2024-03-05T00:00:00.000Z\""},
      {"text with escapes", [] { return test::TextCell("a\"b\\c\t"); }, "\"a\\\"b\\\\c\\t\""},
      {"unicode", [] { return test::UnicodeCell("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"); }, "\"\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80\""},
      {"empty real array", [] { champvar v; NewRealArray(v, 0); return v; }, "[]"},
      {"real array",
       [] {
         champvar v;
         NewRealArray(v, 0);
         AddRealToArray(v, 1.5);
         AddRealToArray(v, 2);
         return v;
       },
       "[1.5,2]"},
      {"time array",
       [] {
         champvar v;
         NewTimeArray(v, 0);
         AddTimeToArray(v, 2);
         return v;
       },
       "[2000]"},
      {"text array",
       [] {
         champvar v;
         NewStrArray(v, 0);
         AddMacStringToArray(v, "x", 1);
         AddMacStringToArray(v, "y\"", 2);
         return v;
       },
       "[\"x\",\"y\\\"\"]"},
      {"boolean array",
       [] {
         champvar v;
         NewBoolArray(v, 0);
         AddBoolToArray(v, true);
         AddBoolToArray(v, false);
         return v;
       },
       "[true,false]"},
      {"object",
       [] {
         champvar v = Cell(kCV_Object);
         auto* o = new vkit::VJSONObject;
         o->SetProperty("n", vkit::VJSONValue(sLONG(1)));
         auto a = vkit::AdoptRef(new vkit::VJSONArray);
         a->Push(vkit::VJSONValue("s"));
         o->SetProperty("list", vkit::VJSONValue(a.Get()));
         v.SetObject(o);
         return v;
       },
       "{\"n\":1,\"list\":[\"s\"]}"},
      {"object array with a missing object",
       [] {
         champvar v;
         NewObjectArray(v, 1);
         auto o = vkit::AdoptRef(new vkit::VJSONObject);
         AddObjectToArray(v, o.Get());
         return v;
       },
       "[null,{}]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fName);
    champvar cv = c.fMake();
    for (vkit::uLONG options : {vkit::uLONG(0), vkit::uLONG(vkit::kJSONWriterPrettyPrint)}) {
      VJSONWriterQ7 writer(fContext.get(), options);
      vkit::VString text;
      ASSERT_EQ(writer.StringifyCV(cv, text), vkit::VE_OK);
      EXPECT_EQ(Jq(text), c.fJq) << text.ToUTF8();
    }
    effcv(cv);
  }
}

TEST_F(JSONForms, CellsRoundTripThroughJSONValues) {
  auto roundTrip = [&](champvar& cv, uint8_t kind) {
    vkit::VJSONValue json;
    EXPECT_EQ(CVToVJSONValue(cv, json, false), 0);
    champvar back = Cell(kind);
    bool detached = false;
    EXPECT_EQ(VJSONValueToCV(json, back, false, &detached), 0);
    return back;
  };
  champvar t = Cell(kCV_Time);
  t.SetLong(90);
  EXPECT_EQ(roundTrip(t, kCV_Time).GetLong(), 90);
  champvar d = Cell(kCV_Date);
  d.SetDate({5, 3, 2024});
  EXPECT_EQ(roundTrip(d, kCV_Date).GetDate(), (datum{5, 3, 2024}));
  fContext->SetLocalDates(true);
  {
    vkit::VJSONValue json;
    ASSERT_EQ(CVToVJSONValue(d, json, true), 0);
    champvar back = Cell(kCV_Date);
    ASSERT_EQ(VJSONValueToCV(json, back, true), 0);
    EXPECT_EQ(back.GetDate(), (datum{5, 3, 2024}));
  }

  champvar text = test::UnicodeCell("h\xC3\xA9");
  champvar textBack = roundTrip(text, kCV_Unicode);
  EXPECT_EQ(textBack.GetInline().ToString(), vkit::VString("h\xC3\xA9"));
  effcv(textBack);
  effcv(text);

  champvar b;
  NewBoolArray(b, 0);
  vkit::VJSONValue json;
  ASSERT_EQ(vkit::VJSONImporter::ParseString("[true, false, true]", json), vkit::VE_OK);
  ASSERT_EQ(VJSONValueToCV(json, b, false), 0);
  EXPECT_EQ(b.GetCount(), 3);
  EXPECT_TRUE(GetBoolFromArray(b, 1));
  EXPECT_FALSE(GetBoolFromArray(b, 2));
  EXPECT_TRUE(GetBoolFromArray(b, 3));
  champvar strings;
  NewStrUnicodeArray(strings, 0);
  ASSERT_EQ(vkit::VJSONImporter::ParseString("[\"a\", \"bc\"]", json), vkit::VE_OK);
  ASSERT_EQ(VJSONValueToCV(json, strings, false), 0);
  vkit::VJSONValue again;
  ASSERT_EQ(CVToVJSONValue(strings, again, false), 0);
  vkit::VString s;
  again.Stringify(s);
  EXPECT_EQ(s, vkit::VString("[\"a\",\"bc\"]"));
  effcv(strings);
  effcv(b);

  // Numbers into integer kinds: truncated; times out of range give 0.
  champvar l8 = Cell(kCV_Long8);
  ASSERT_EQ(VJSONValueToCV(vkit::VJSONValue(4294967296.5), l8, false), 0);
  EXPECT_EQ(l8.GetLong8(), 4294967296LL);
  champvar tm = Cell(kCV_Time);
  ASSERT_EQ(VJSONValueToCV(vkit::VJSONValue(1e13), tm, false), 0);
  EXPECT_EQ(tm.GetLong(), 0);
  champvar fix = Cell(kCV_StrFix, 5);
  ASSERT_EQ(VJSONValueToCV(vkit::VJSONValue("abcdefgh"), fix, false), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(fix.FixPString() + 1), fix.FixPString()[0]), "abcde");
}

TEST_F(JSONForms, UndefinedCellsTakeTheKindTheJSONValueDecides) {
  struct Case {
    vkit::VJSONValue fValue;
    uint8_t fKind;
  };
  auto object = vkit::AdoptRef(new vkit::VJSONObject);
  auto array = vkit::AdoptRef(new vkit::VJSONArray);
  auto pointer = vkit::AdoptRef(fContext->CreateVariablePointer(kScopeProcess, Name("v"), -1, -1));
  auto pointerObject = vkit::AdoptRef(pointer->CreateJSONObject());
  const std::vector<Case> cases = {
      {vkit::VJSONValue(vkit::JSON_null), kCV_Null},   {vkit::VJSONValue(true), kCV_Boolean},
      {vkit::VJSONValue("s"), kCV_Unicode},            {vkit::VJSONValue(2.5), kCV_Real},
      {vkit::VJSONValue(object.Get()), kCV_Object},    {vkit::VJSONValue(array.Get()), kCV_Collection},
      {vkit::VJSONValue(pointerObject.Get()), kCV_Pointer}, {vkit::VJSONValue(), kCV_Undefined},
  };
  for (const Case& c : cases) {
    champvar cv = Cell(kCV_Undefined);
    bool detached = false;
    EXPECT_EQ(VJSONValueToCV(c.fValue, cv, false, &detached), 0);
    EXPECT_TRUE(detached);
    EXPECT_EQ(cv.GetKind(), c.fKind);
    effcv(cv);
  }
  // An object cell shares its object with the JSON value.
  champvar o = Cell(kCV_Object);
  object->Retain();
  o.SetObject(object.Get());
  vkit::VJSONValue shared;
  ASSERT_EQ(CVToVJSONValue(o, shared, false), 0);
  shared.GetObject()->SetProperty("k", vkit::VJSONValue(true));
  EXPECT_TRUE(o.GetObject()->HasProperty("k"));
  effcv(o);
}

TEST_F(JSONForms, KindsWithoutJSONTextFailWithError3) {
  vkit::StErrorContextInstaller errors(false, true);
  VJSONWriterQ7 writer(fContext.get(), 0);
  vkit::VString text;
  for (uint8_t kind : {uint8_t(kCV_Undefined), uint8_t(kCV_Blob), uint8_t(7)}) {
    champvar cv = Cell(kind);
    cv.fKind = kind;  // 7 is no kind the cell layer builds
    EXPECT_EQ(writer.StringifyCV(cv, text), vkit::VKIT_ERROR(3)) << int(kind);
    cv.fKind = kind == 7 ? uint8_t(kCV_Undefined) : kind;
    effcv(cv);
  }
  vkit::VJSONValue v;
  champvar undefined = Cell(kCV_Undefined);
  EXPECT_EQ(CVToVJSONValue(undefined, v, false), 0);
  EXPECT_TRUE(v.IsUndefined());
}

TEST_F(JSONForms, PointersInObjectsWriteTheirTargetOrTheirTextForm) {
  champvar value = Cell(kCV_Long);
  value.SetLong(12);
  ASSERT_EQ(fContext->SetVariable(kScopeProcess, Name("count"), 0, value, 0), 0);
  auto pointer = vkit::AdoptRef(fContext->CreateVariablePointer(kScopeProcess, Name("count"), -1, -1));
  auto object = vkit::AdoptRef(new vkit::VJSONObject);
  auto pointerObject = vkit::AdoptRef(pointer->CreateJSONObject());
  object->SetProperty("p", vkit::VJSONValue(pointerObject.Get()));
  vkit::VString q7text, plain;
  ASSERT_EQ(VJSONWriterQ7(fContext.get(), 0).StringifyObject(object.Get(), q7text), vkit::VE_OK);
  ASSERT_EQ(vkit::VJSONWriter(0).StringifyObject(object.Get(), plain), vkit::VE_OK);
  EXPECT_EQ(Jq(q7text), "{\"p\":12}");
  EXPECT_EQ(Jq(plain), "{\"p\":\"->count\"}");
}

}  // namespace
}  // namespace q7
