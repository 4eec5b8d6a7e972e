#include <gtest/gtest.h>

#include "app/VQ7Application.h"
#include "app/VQ7CommandLine.h"

using namespace vkit;

namespace {

struct Result {
  sLONG code;
  VRefPtr<VJSONObject> values;
  std::string out;
  std::string Get(const char* name) const {
    VString s;
    if (!values || !values->GetPropertyAsString(VString(name), s)) return "<absent>";
    return s.ToUTF8();
  }
};

Result ParseArgs(std::vector<const char*> args) {
  std::vector<VString> a;
  for (auto* s : args) a.emplace_back(s);
  VCommandLineParser parser(a);
  Result r;
  parser.SetOutput([&](const std::string& text, bool) { r.out += text; });
  r.code = q7::ParseQ7CommandLine(parser, VString("Q7 9.9.9"), r.values);
  return r;
}

}  // namespace

TEST(VQ7CommandLine, RecordsStructureAndDataFromOptionsAndPositionals) {
  struct Case {
    std::vector<const char*> args;
    const char* structure;
    const char* data;
  } cases[] = {
      {{}, "<absent>", "<absent>"},
      {{"-s", "/db/a.Q7B", "-d", "/db/a.Q7D"}, "/db/a.Q7B", "/db/a.Q7D"},
      {{"--structure", "/db/a.Q7B", "/p/one.Q7B"}, "/p/one.Q7B", "<absent>"},
      {{"--data", "/db/a.Q7D", "/p/one.Q7B"}, "/p/one.Q7B", "/db/a.Q7D"},
      {{"-s", "/x", "-d", "/y", "/p/one.Q7B", "/p/two.Q7D"}, "/p/one.Q7B", "/p/two.Q7D"},
      {{"--data", "/db/a.Q7D", "/p/1", "/p/2", "/p/3"}, "/p/1", "/db/a.Q7D"},
      {{"/p/1", "/p/2", "/p/3"}, "/p/1", "<absent>"},
  };
  for (auto& c : cases) {
    Result r = ParseArgs(c.args);
    ASSERT_EQ(r.code, 0);
    ASSERT_TRUE(r.values);
    EXPECT_EQ(r.Get("structure"), c.structure);
    EXPECT_EQ(r.Get("data"), c.data);
  }
}

TEST(VQ7CommandLine, RelativePathsBecomeFullPaths) {
  Result r = ParseArgs({"-s", "dir/base.Q7B"});
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.Get("structure").front(), '/');
  EXPECT_NE(r.Get("structure").find("dir/base.Q7B"), std::string::npos);
}

TEST(VQ7CommandLine, VersionWinsAndRecordsNothing) {
  Result r = ParseArgs({"--structure", "/db/a.Q7B", "--version"});
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.out, "Q7 9.9.9\n");
  EXPECT_FALSE(r.values);
}

TEST(VQ7CommandLine, CustomDialogParamAloneIsRecorded) {
  Result r = ParseArgs({"--custom-dialog-param", "hello"});
  ASSERT_EQ(r.code, 0);
  EXPECT_EQ(r.Get("custom-dialog-param"), "hello");
  EXPECT_EQ(r.Get("custom-dialog"), "<absent>");
}

TEST(VQ7CommandLine, ParseErrorsPassThroughAndCreateNothing) {
  for (auto args : std::vector<std::vector<const char*>>{{"--bogus"}, {"--structure"}}) {
    Result r = ParseArgs(args);
    EXPECT_EQ(r.code, VCommandLineParser::kParseError);
    EXPECT_FALSE(r.values);
  }
}

TEST(VQ7Application, RunParsesIntoTheValuesObjectAndEndsCleanlyOnVersion) {
  q7::VQ7Application app;
  app.SetCommandLine({VString("--version")});
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(app.GetCommandLineValues(), nullptr);

  q7::VQ7Application bad;
  bad.SetCommandLine({VString("--nope")});
  EXPECT_EQ(bad.Run(), 1);

  q7::VQ7Application opening;
  opening.SetCommandLine({VString("-s"), VString("/db/a.Q7B")});
  EXPECT_EQ(opening.Run(), 1);  // nothing can be opened yet: a failure, never a silent success
  ASSERT_NE(opening.GetCommandLineValues(), nullptr);
  VString structure;
  EXPECT_TRUE(opening.GetCommandLineValues()->GetPropertyAsString(VString("structure"), structure));
  EXPECT_EQ(structure, VString("/db/a.Q7B"));
}
