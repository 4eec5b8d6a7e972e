// The JSON commands run from methods through the program's catalogue.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "CommandsTestSupport.h"
#include "platform/bedrock/json/VJSONValue.h"

namespace q7::test {
namespace {

class JSONCommands : public CommandsTest {
 protected:
  // An object or collection variable as JSON text.
  std::string JSON(const char* name) {
    const champvar* v = Variable(name);
    if (!v) return "<undefined>";
    vkit::VJSONValue value;
    if (v->GetKind() == kCV_Object) value = vkit::VJSONValue(v->GetObject());
    else if (v->GetKind() == kCV_Collection) value = vkit::VJSONValue(v->GetCollection());
    vkit::VString text;
    value.Stringify(text);
    return text.ToUTF8();
  }
};

TEST_F(JSONCommands, NewObjectsAndCollections) {
  ASSERT_EQ(Run({"o:=#1471", "p:=#1471(\"a\";1;\"b\")", "q:=#1471(\"a\";1;\"b\";\"x\")", "c:=#1472",
                 "d:=#1472(1;\"t\";u)"}),
            0);
  EXPECT_EQ(Kind("o"), kCV_Object);
  EXPECT_EQ(JSON("o"), "{}");
  EXPECT_EQ(JSON("p"), "{\"a\":1}");  // a trailing name alone is ignored
  EXPECT_EQ(JSON("q"), "{\"a\":1,\"b\":\"x\"}");
  EXPECT_EQ(Kind("c"), kCV_Collection);
  EXPECT_EQ(JSON("c"), "[]");
  EXPECT_EQ(JSON("d"), "[1,\"t\",null]");  // undefined becomes null
}

TEST_F(JSONCommands, ParseAndStringify) {
  SetText("j1", R"({"a":[1,2,{"b":null}],"c":"t"})");
  SetText("j2", R"("x")");
  ASSERT_EQ(Run({"o:=#1218(j1)", "s:=#1217(o)", "n:=#1218(\"12.5\")", "t:=#1218(j2)", "b:=#1218(\"true\")", "z:=#1509(#1218(\"null\"))", "#221(a;2)",
                 "a{1}:=3", "f:=#1228(a)", "#221(a;0)", "g:=#1228(a)", "h:=#1217(\"q\")"}),
            0);
  EXPECT_EQ(Kind("o"), kCV_Object);
  EXPECT_EQ(Text("s"), "{\"a\":[1,2,{\"b\":null}],\"c\":\"t\"}");
  EXPECT_EQ(Text("n"), "12.5");
  EXPECT_EQ(Kind("t"), kCV_Unicode);
  EXPECT_EQ(Kind("b"), kCV_Boolean);
  EXPECT_EQ(Text("z"), "255");  // the null kind
  EXPECT_EQ(Text("f"), "[3,0]");
  EXPECT_EQ(Text("g"), "[]");
  EXPECT_EQ(Text("h"), "\"q\"");
}

TEST_F(JSONCommands, ParsingWithTheStarRecordsPathsAndLines) {
  SetText("j1", R"({"a":1})");
  ASSERT_EQ(Run({"o:=#1218(j1;*)", "c:=#1218(\"[1]\";*)", "k:=#1230(o;\"__pathsAndLines\")",
                 "n:=#1218(\"{}\")", "kn:=#1230(n;\"__pathsAndLines\")"}),
            0);
  EXPECT_EQ(Text("k"), "38");
  EXPECT_EQ(Text("kn"), "5");
  EXPECT_EQ(JSON("c"), "[1]");  // an array gets nothing
}

TEST_F(JSONCommands, MalformedJSONChangesNothingAndGivesWhatWasRead) {
  SetText("j1", R"({"a":)");
  ASSERT_EQ(Run({"o:=#1471(\"keep\";1)", "r:=7"}), 0);
  EXPECT_NE(Run({"o:=#1218(j1)", "r:=8"}), 0);  // the importer's error stops the method
  EXPECT_EQ(JSON("o"), "{\"keep\":1}");
  EXPECT_EQ(Text("r"), "7");
}

TEST_F(JSONCommands, Properties) {
  ASSERT_EQ(Run({"#1220(o;\"a\";1;\"b\";\"x\";\"c\")", "#1233(o;\"n\")", "#221(arr;2)", "arr{2}:=9", "#1227(o;\"l\";arr)",
                 "#1227(o;\"one\";5)", "g:=#1224(o;\"a\")", "gt:=#1224(o;\"a\";2)", "m:=#1509(#1224(o;\"missing\"))",
                 "t1:=#1230(o;\"b\")", "t2:=#1230(o;\"l\")", "t3:=#1230(o;\"nothing\")", "d1:=#1231(o;\"a\")",
                 "d2:=#1231(o;\"zz\")", "d3:=#1231(o)", "#1216(nothing)", "d4:=#1231(nothing)", "e1:=#1297(o)", "e2:=#1297(nothing)",
                 "#1232(o;names;kinds)", "#1226(o;\"b\")", "d5:=#1231(o;\"b\")", "#221(back;0)", "#1229(o;\"l\";back)", "c:=#1225(o)",
                 "#1220(c;\"a\";2)", "ca:=#1224(o;\"a\")"}),
            0);
  EXPECT_EQ(JSON("o"), "{\"a\":1,\"n\":null,\"l\":[0,9],\"one\":[5]}");
  EXPECT_EQ(Text("g"), "1");
  EXPECT_EQ(Text("gt"), "1");  // as text
  EXPECT_EQ(Kind("gt"), kCV_Unicode);
  EXPECT_EQ(Text("m"), "5");
  EXPECT_EQ(Text("t1"), "2");
  EXPECT_EQ(Text("t2"), "42");
  EXPECT_EQ(Text("t3"), "5");
  EXPECT_EQ(Text("d1"), "True");
  EXPECT_EQ(Text("d2"), "False");
  EXPECT_EQ(Text("d3"), "True");
  EXPECT_EQ(Text("d4"), "False");
  EXPECT_EQ(Text("e1"), "False");
  EXPECT_EQ(Text("e2"), "True");
  EXPECT_EQ(Elements("names"), "a,b,n,l,one");
  EXPECT_EQ(Elements("kinds"), "1,2,255,42,42");
  EXPECT_EQ(Text("d5"), "False");
  EXPECT_EQ(Kind("back"), kCV_ArrayLong);
  EXPECT_EQ(Elements("back"), "0,9");
  EXPECT_EQ(Text("ca"), "1");  // the copy is deep
}

TEST_F(JSONCommands, Validation) {
  SetText("j1", R"({"type":"object","required":["a"]})");
  ASSERT_EQ(Run({"s:=#1218(j1)", "v:=#1471(\"a\";1)",
                 "r:=#1456(v;s)", "good:=#1224(r;\"success\")", "w:=#1471(\"b\";1)", "r2:=#1456(w;s)",
                 "good2:=#1224(r2;\"success\")"}),
            0);
  EXPECT_EQ(Text("good"), "True");
  EXPECT_EQ(Text("good2"), "False");
  EXPECT_EQ(JSON("r2").find("\"errors\":[{\"jsonPath\":\"\",\"code\":18"), std::string("{\"success\":false,").size());
  // A value that is no object: syntax error 59, false.
  EXPECT_EQ(Run({"r3:=#1456(1;s)"}), 59);
}

// What the parse command read, stringified again, is the input for jq -S.
TEST_F(JSONCommands, StringifyingWhatWasParsedEqualsTheInputUnderJq) {
  const std::string input =
      R"({"name":"Widget \"A\"","tags":["x","y\u00e9",""],"size":{"w":12.5,"h":-3,"big":1e+300},"ok":true,"none":null,"list":[[],{},[1,[2,[3]]]]})";
  SetText("j1", input);
  ASSERT_EQ(Run({"o:=#1218(j1)", "s:=#1217(o)"}), 0);
  auto jq = [](const std::string& text) {
    const std::string path = ::testing::TempDir() + "jq_input_" + std::to_string(getpid()) + ".json";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), f);
      std::fclose(f);
    }
    std::string out;
    if (FILE* p = popen(("jq -S . '" + path + "'").c_str(), "r")) {
      char buffer[4096];
      for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
      pclose(p);
    }
    return out;
  };
  const std::string expected = jq(input);
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(jq(Text("s")), expected);
}

}  // namespace
}  // namespace q7::test
