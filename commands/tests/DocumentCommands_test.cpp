// Open, append, create and close documents through the dispatcher: references reused
// lowest first, positions clamped by anchor, sizes by reference or path.
#include <sys/xattr.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "CommandsTestSupport.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7::test {
namespace {

class DocumentCommands : public CommandsTest {
 protected:
  void SetUp() override {
    fDir = ::testing::TempDir() + "docs_" + std::to_string(getpid());
    ASSERT_EQ(std::system(("rm -rf '" + fDir + "' && mkdir -p '" + fDir + "'").c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf '" + fDir + "'").c_str()); }
  std::string Path(const char* name) const { return "\"" + fDir + "/" + name + "\""; }
  std::string fDir;
};

TEST_F(DocumentCommands, ReferencesAreReusedLowestFirst) {
  ASSERT_EQ(Run({"a:=#266(" + Path("a") + ")", "b:=#266(" + Path("b") + ")", "c:=#266(" + Path("c") + ")",
                 "#267(b)", "d:=#264(" + Path("a") + ")", "e:=#265(" + Path("c") + ")"}),
            0);
  EXPECT_EQ(Text("a") + " " + Text("b") + " " + Text("c") + " " + Text("d") + " " + Text("e"),
            "1 2 3 2 4");
  char code[8] = {};
  if (getxattr((fDir + "/a").c_str(), "user.q7.creator", code, sizeof code) == 4) {
    EXPECT_EQ(std::string(code, 4), "Q706");
  }
  // A folder names no document: 0, OK 1; a missing document in open mode is a file error.
  ASSERT_EQ(Run({"f:=#264(\"" + fDir + "/\")", "was:=OK"}), 0);
  EXPECT_EQ(Text("f") + " " + Text("was"), "0 1");
  EXPECT_NE(Run({"g:=#264(" + Path("missing") + ")"}), 0);
  // Closing an unknown reference does nothing.
  EXPECT_EQ(Run({"#267(a)", "#267(a)"}), 0);
}

TEST_F(DocumentCommands, CooperativeProcessesShareOneTablePreemptiveOnesHaveTheirOwn) {
  ASSERT_EQ(Run({"a:=#266(" + Path("a") + ")"}), 0);
  // A second cooperative process numbers in the same table and may close the first's.
  InOtherProcess([&] {
    ASSERT_EQ(Run({"b:=#266(" + Path("b") + ")", "#267(#179(1))"}), 0);
    EXPECT_EQ(Text("b"), "2");
  });
  ASSERT_EQ(Run({"c:=#264(" + Path("a") + ")"}), 0);
  EXPECT_EQ(Text("c"), "1");
  // A preemptive process starts from 1 in a table of its own, which ends with it.
  std::string seen;
  auto task = vkit::AdoptRef(new vkit::VTask("preemptive", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    auto own = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
    std::swap(fContext, own);
    if (fContext->IsPreemptive() && Run({"p:=#266(" + Path("p") + ")", "q:=#266(" + Path("q") + ")", "#267(p)", "r:=#264(" + Path("a") + ")"}) == 0)
      seen = Text("p") + " " + Text("q") + " " + Text("r");
    std::swap(fContext, own);
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_EQ(seen, "1 2 1");
  ASSERT_EQ(Run({"d:=#266(" + Path("d") + ")"}), 0);
  EXPECT_EQ(Text("d"), "3");
}

TEST_F(DocumentCommands, SizesAndPositions) {
  std::ofstream(fDir + "/ten", std::ios::binary) << "0123456789";
  struct Case {
    const char* fMove;
    const char* fPosition;
    const char* fOK;
  };
  const Case cases[] = {
      {"#482(d;0-5)", "0", "1"},     {"#482(d;100)", "10", "1"},    {"#482(d;0-3;2)", "7", "1"},
      {"#482(d;4;1)", "4", "1"},     {"#482(d;0-9;2)", "1", "1"},   {"#482(d;4)", "4", "1"},
      {"#482(d;5;5)", "4", "0"},     {"#482(d;0-5;0)", "4", "0"},   {"#482(d;3;0)", "3", "1"},
  };
  ASSERT_EQ(Run({"d:=#265(" + Path("ten") + ")", "p:=#481(d)"}), 0);
  EXPECT_EQ(Text("p"), "10");  // append: at the end
  for (const Case& c : cases) {
    ASSERT_EQ(Run({c.fMove, "was:=OK", "p:=#481(d)"}), 0) << c.fMove;
    EXPECT_EQ(Text("p"), c.fPosition) << c.fMove;
    EXPECT_EQ(Text("was"), c.fOK) << c.fMove;
  }
  // Relative to the current position.
  ASSERT_EQ(Run({"#482(d;3)", "#482(d;2;3)", "p:=#481(d)"}), 0);
  EXPECT_EQ(Text("p"), "5");
  // Size by reference and by path; a new size; a closed reference gives 0 and OK 0.
  ASSERT_EQ(Run({"#480(d;4)", "s1:=#479(d)", "s2:=#479(" + Path("ten") + ")", "#267(d)", "s3:=#479(d)", "was:=OK",
                 "p:=#481(d)", "ok2:=OK"}),
            0);
  EXPECT_EQ(Text("s1") + Text("s2") + Text("s3") + Text("was") + Text("p") + Text("ok2"), "4400-10");
  EXPECT_EQ(Run({"#480(d;4)"}), -51);
  EXPECT_EQ(Run({"s:=#479(" + Path("missing") + ")"}), -43);
}

}  // namespace
}  // namespace q7::test
