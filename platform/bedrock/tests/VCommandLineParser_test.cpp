#include <gtest/gtest.h>

#include "platform/bedrock/cmdline/VCommandLineParser.h"

using namespace vkit;

namespace {

struct Options {
  VString structure, dialog;
  sLONG pid = -1;
  bool version = false;
  std::vector<VString> positional;
  std::string out, err;
};

sLONG ParseWith(std::vector<const char*> args, Options& o) {
  std::vector<VString> a;
  for (auto* s : args) a.emplace_back(s);
  VCommandLineParser p(a);
  p.SetOutput([&](const std::string& text, bool isError) { (isError ? o.err : o.out) += text; });
  p.AddParagraph(VString("Q7\n\n\n"));
  p.AddOption(VString("structure"), UniChar('s'), VString("Structure file"), &o.structure);
  p.AddOption(VString("custom-dialog"), UniChar(' '), VString("dialog to show on startup"), &o.dialog);
  p.MarkOption(VString("custom-dialog"));
  p.AddOption(VString("pid"), UniChar(' '), VString("Wait for the caller's pid"), &o.pid);
  p.SetPositionalCatchAll(&o.positional);
  p.AddParagraph(VString("\nHelp:\n"));
  p.AddOption(VString("version"), UniChar(' '), VString("Print the version and exits"), &o.version);
  return p.Parse();
}

}  // namespace

TEST(VCommandLineParser, AcceptsEverySpelling) {
  struct Case {
    std::vector<const char*> args;
    const char* structure;
    sLONG pid;
    size_t positional;
  } cases[] = {
      {{}, "", -1, 0},
      {{"--structure", "/a/b.Q7B"}, "/a/b.Q7B", -1, 0},
      {{"--structure=/a b/c.Q7B"}, "/a b/c.Q7B", -1, 0},
      {{"-s", "x"}, "x", -1, 0},
      {{"-sx"}, "x", -1, 0},
      {{"--pid", "42", "one", "two"}, "", 42, 2},
      {{"--pid=-7", "--", "--structure"}, "", -7, 1},  // after "--" everything is positional
  };
  for (auto& c : cases) {
    Options o;
    EXPECT_EQ(ParseWith(c.args, o), 0) << o.err;
    EXPECT_EQ(o.structure, VString(c.structure));
    EXPECT_EQ(o.pid, c.pid);
    EXPECT_EQ(o.positional.size(), c.positional);
  }
}

TEST(VCommandLineParser, RejectsBadInputWithAMessage) {
  for (auto args : std::vector<std::vector<const char*>>{
           {"--nope"}, {"--structure"}, {"--pid", "12x"}, {"--pid", "99999999999"}, {"--version=maybe"}, {"-z"}}) {
    Options o;
    EXPECT_EQ(ParseWith(args, o), VCommandLineParser::kParseError) << args[0];
    EXPECT_FALSE(o.err.empty());
  }
}

TEST(VCommandLineParser, FlagsAndHelpListing) {
  Options o;
  EXPECT_EQ(ParseWith({"--version"}, o), 0);
  EXPECT_TRUE(o.version);

  Options h;
  EXPECT_EQ(ParseWith({"--help"}, h), VCommandLineParser::kHelpShown);
  // Paragraphs in order, the marked option left out, "version" after the "Help:" heading.
  EXPECT_EQ(h.out.rfind("Q7\n\n\n", 0), 0u);
  EXPECT_EQ(h.out.find("custom-dialog"), std::string::npos);
  EXPECT_LT(h.out.find("--structure"), h.out.find("Help:"));
  EXPECT_LT(h.out.find("Help:"), h.out.find("--version"));
}

TEST(VCommandLineParser, SwitchesGateDeclarations) {
  VCommandLineParser p(std::vector<VString>{});
  bool flag = false;
  p.SetHelpCollectionEnabled(false);
  p.AddParagraph(VString("ignored"));
  p.SetRegistrationEnabled(false);
  p.AddOption(VString("flag"), UniChar(' '), VString("x"), &flag);
  EXPECT_TRUE(p.GetEntries().empty());
  EXPECT_FALSE(p.MarkOption(VString("flag")));
}
