// The syntax tooling commands over the project methods of a database, and the text of
// a rewritten line.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "database/CPseudoResContainer.h"
#include "database/VQ7Database.h"
#include "language/code/parsetree/IQ7MethodCatalogue.h"
#include "language/code/parsetree/SyntaxToolCommands.h"
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/tests/ParseTreeTestSupport.h"

namespace q7test {
namespace {

namespace fs = std::filesystem;

class CodeContainer : public CPseudoResContainer {
 public:
  bool GetRes(vkit::OsType type, sWORD id, std::vector<uint8_t>& out) const override { return GetResData(type, id, out); }
  vkit::VError AddRes(vkit::OsType type, sWORD id, const void* data, vkit::VSize size) override {
    AddResData(type, id, data, size);
    return vkit::VE_OK;
  }
  bool GetResData(vkit::OsType type, sLONG id, std::vector<uint8_t>& out) const override {
    auto found = fRes.find({type, id});
    if (found == fRes.end()) return false;
    out = found->second;
    return true;
  }
  sWORD AddResData(vkit::OsType type, sLONG id, const void* data, vkit::VSize size) override {
    const auto* p = static_cast<const uint8_t*>(data);
    fRes[{type, id}] = std::vector<uint8_t>(p, p + size);
    return 0;
  }
  std::map<std::pair<vkit::OsType, sLONG>, std::vector<uint8_t>> fRes;
};

class CodeDatabase : public VQ7Database {
 public:
  void GetName(vkit::VString& out, bool) const override { out = vkit::VString("Test"); }
  bool LocalizeStrSharpCode(sWORD, sWORD, vkit::VString&) const override { return false; }
  void ReloadParam() override {}
  CPseudoResContainer* GetResourceContainer() const override { return const_cast<CodeContainer*>(&fContainer); }
  CodeContainer fContainer;
};

class Methods : public IQ7MethodCatalogue {
 public:
  bool GetProjectMethods(const VQ7Database*, std::vector<VQ7MethodEntry>& out) const override {
    out = fMethods;
    return fHasList;
  }
  vkit::VString GetLogsFolderPath(const VQ7Database*) const override { return vkit::VString(fLogs); }
  std::vector<VQ7MethodEntry> fMethods;
  std::string fLogs;
  bool fHasList = true;
};

class SyntaxToolCommandsTest : public testing::Test {
 protected:
  SyntaxToolCommandsTest() {
    fLogs = fs::path(testing::TempDir()) / ("syntax_tools_" + std::to_string(getpid())) / "Logs";
    fs::remove_all(fLogs.parent_path());
    fMethods.fLogs = fLogs.string();
    SetMethodCatalogue(&fMethods);
    Add("Good", 1, "a := 1\n//note\n\nIf ( a .b = 1 )\na .c := 2\nEndIf");
    Add("Broken", 2, "a := 1\na := := 1\nb := 2");
    Add("Unbalanced", 3, "If ( a )\nb := 1");
    Add("NoCode", 4, nullptr);
    Add("(Old", 5, "a :=", true);
    Add("Calls", 6, "$x := a .f ( ) ( 1 )");
  }
  ~SyntaxToolCommandsTest() override {
    SetMethodCatalogue(nullptr);
    fs::remove_all(fLogs.parent_path());
  }
  void Add(const char* name, sLONG number, const char* code, bool trash = false) {
    fMethods.fMethods.push_back({vkit::VString(name), number, trash});
    if (code) {
      ASSERT_EQ(MakeCode(code)->WriteResource(&fDatabase, number), 0);
    }
  }
  // The log file's text; "none" when there is no file.
  std::string Log(const std::string& name) const {
    std::ifstream in(fLogs / name, std::ios::binary);
    if (!in) return "none";
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  CodeDatabase fDatabase;
  Methods fMethods;
  fs::path fLogs;
};

TEST_F(SyntaxToolCommandsTest, ParseMethod) {
  testing::internal::CaptureStderr();
  EXPECT_TRUE(do_SyntaxParseMethod(&fDatabase, vkit::VString("good")));  // names compare without case
  EXPECT_EQ(Log("do_SyntaxParseMethod.good.log"), "none");
  EXPECT_TRUE(do_SyntaxParseMethod(&fDatabase, vkit::VString("Missing")));
  EXPECT_FALSE(fs::exists(fLogs));
  // A failing line is logged; the whole method failing too adds no entry.
  EXPECT_FALSE(do_SyntaxParseMethod(&fDatabase, vkit::VString("Broken")));
  EXPECT_EQ(Log("do_SyntaxParseMethod.Broken.log"), "Broken_2\n");
  // Lines that parse alone in a method whose blocks do not balance: an empty log.
  EXPECT_FALSE(do_SyntaxParseMethod(&fDatabase, vkit::VString("Unbalanced")));
  EXPECT_EQ(Log("do_SyntaxParseMethod.Unbalanced.log"), "");
  // Methods in the trash are checked by name.
  EXPECT_FALSE(do_SyntaxParseMethod(&fDatabase, vkit::VString("(Old")));
  EXPECT_EQ(Log("do_SyntaxParseMethod.(Old.log"), "(Old_1\n");
  testing::internal::GetCapturedStderr();
}

TEST_F(SyntaxToolCommandsTest, ParseAll) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(do_SyntaxParseAll(&fDatabase));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Log("do_SyntaxParseAll.log"), "Broken_2\nBroken\nUnbalanced\nNoCode\n");
  // A second run replaces the file.
  fMethods.fMethods.resize(3);
  fDatabase.fContainer.fRes.erase({kCodeResourceType, 2});
  testing::internal::CaptureStderr();
  EXPECT_FALSE(do_SyntaxParseAll(&fDatabase));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Log("do_SyntaxParseAll.log"), "Broken\nUnbalanced\n");
  // Without a method list there is nothing to check.
  fMethods.fHasList = false;
  EXPECT_TRUE(do_SyntaxParseAll(&fDatabase));
}

TEST_F(SyntaxToolCommandsTest, TransformMethod) {
  EXPECT_TRUE(do_SyntaxTransformMethod(&fDatabase, vkit::VString("Good")));
  testing::internal::CaptureStderr();
  EXPECT_FALSE(do_SyntaxTransformMethod(&fDatabase, vkit::VString("Unbalanced")));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Log("do_SyntaxTransformedMethod.Unbalanced.log"), "Unbalanced\n");
  EXPECT_FALSE(do_SyntaxTransformMethod(&fDatabase, vkit::VString("Calls")));
  EXPECT_EQ(Log("do_SyntaxTransformedMethod.Calls.log"), "Calls\n");
}

TEST_F(SyntaxToolCommandsTest, LogNamesCannotLeaveTheLogsFolder) {
  EXPECT_EQ(SyntaxLogFileName("p.", vkit::VString("../a/b:c%")).ToUTF8(), "p...%2Fa%2Fb%3Ac%25.log");
  Add("../x", 7, "a :=");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(do_SyntaxParseMethod(&fDatabase, vkit::VString("../x")));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(Log("do_SyntaxParseMethod...%2Fx.log"), "../x_1\n");
  EXPECT_FALSE(fs::exists(fLogs.parent_path() / "x.log"));
}

TEST(SyntaxToolText, RewrittenLineAsText) {
  FakeCatalogue catalogue;
  catalogue.fCommands = {{1496, u"_Q7_OB_GET"}, {1497, u"_Q7_OB_SET"}, {1500, u"_Q7_OB_CALL"}};
  catalogue.fKeywords = {{si, u"If"}};
  StCatalogue install(&catalogue);
  struct {
    const char* line;
    const char* text;
  } cases[] = {
      {"a .b .c := 1", "_Q7_OB_SET(_Q7_OB_GET(a;\"b\");\"c\";1)"},
      {"a .f ( $x )", "_Q7_OB_CALL(a;\"f\";$x)"},
      {"If ( a [ 1 ] = 2 )", "If (_Q7_OB_GET(a;1)=2)"},
      {"$x := a + 1", "$x:=a+1"},
      {"$x := a .f ( ) ( 1 )", ""},
  };
  const VQ7Parser parser(nullptr, false);
  for (const auto& c : cases) {
    Formula line(MakeLine(c.line));
    vkit::VString text;
    TransformTreeToText(parser.Parse(line.Get()), text);
    EXPECT_EQ(text.ToUTF8(), c.text) << c.line;
  }
  vkit::VString none;
  TransformTreeToText(nullptr, none);
  EXPECT_TRUE(none.IsEmpty());
}

}  // namespace
}  // namespace q7test
