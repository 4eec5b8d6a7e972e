#include <gtest/gtest.h>

#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {
namespace {

void SetsResult(runtimeq7Link* link) {
  if (link->fResult) {
    BuildEmptyCV(kCV_Long, 0, *link->fResult);
    link->fResult->SetLong(link->fCommand);
  }
}

void Declare(VLegacyLanguage* language) {
  language->DeclareCommand(1, &SetsResult, kCommandThreadSafe);  // safe in preemptive processes
  language->DeclareCommand(2, &SetsResult, 0);
  language->DeclareCommand(6, &SetsResult, kCommandThreadSafe);  // the empty line
  language->DeclarePrivateCommand(20, vkit::VString("L<==Private probe:0:L"), &SetsResult, kCommandThreadSafe);
}

class Catalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<vkit::VString> themes = {"Math", "Text", "Reserved", "Debug", "Processes"};
    const vkit::VString syntax(Q7_ENGINE_TEST_DATA "/test.q7syntax"), resources(Q7_RESOURCES_DIR);
    ASSERT_TRUE(VLegacyLanguage::Get()->InitWithSyntaxFile(syntax, resources, themes, true, &Declare));
  }
  static VLegacyLanguage* L() { return VLegacyLanguage::Get(); }

  // Runs command n in the context; the check's result and the result cell.
  static sWORD Run(VDBLanguageContext& context, sLONG n, sLONG* result = nullptr) {
    champvar cell;
    BuildEmptyCV(kCV_Undefined, 0, cell);
    runtimeq7Link link;
    link.fResult = &cell;
    link.fCommand = n;
    sWORD r = context.ExecuteCommand(&link);
    if (result) *result = cell.GetKind() == kCV_Long ? cell.GetLong() : 0;
    return r;
  }
};

TEST_F(Catalogue, ReadsNamesThemesAndSpecialLines) {
  EXPECT_EQ(L()->GetCommandCount(), 20);  // 12 lines, grown by the private command
  vkit::VString name;
  L()->GetCommandName(3, name);
  EXPECT_EQ(name, vkit::VString("Text length"));
  L()->GetCommandName(6, name);
  EXPECT_TRUE(name.IsEmpty());  // empty line
  L()->GetCommandName(7, name);
  EXPECT_TRUE(name.IsEmpty());  // "@" name
  L()->GetCommandName(0, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(L()->GetCommand(10)->GetSyntax(), "L;L");  // comment cut
  EXPECT_EQ(L()->GetCommand(4)->GetResultType(), "T");
  EXPECT_EQ(L()->GetCommandThemaID(9), 5u);

  EXPECT_EQ(L()->FindCommandByName("text LENGTH"), 3);
  EXPECT_EQ(L()->FindCommandByName("Private probe"), 20);  // private: found by name
  EXPECT_EQ(L()->FindCommandByName("Squ@"), 2);            // wildcard
  EXPECT_EQ(L()->FindCommandByName("Nothing"), 0);

  // Themes sorted by name; the hidden, private and nameless commands listed nowhere;
  // themes 0 and out of range under the no-theme entry; the empty "Reserved" theme gone.
  std::vector<vkit::VString> names;
  std::map<std::string, std::vector<sLONG>> themes;
  for (sLONG i = 1; i <= L()->GetThemaCount(); ++i) {
    L()->GetNthThemaName(i, name);
    std::vector<sLONG> commands;
    L()->GetNthThemaCommands(i, commands);
    if (!name.IsEmpty()) themes[name.ToUTF8()] = commands;
  }
  EXPECT_EQ(themes["!! COMMANDS WITH NO THEME !!"], (std::vector<sLONG>{5, 12}));
  EXPECT_EQ(themes["Math"], (std::vector<sLONG>{1, 2}));
  EXPECT_EQ(themes["Processes"], (std::vector<sLONG>{11, 10, 9}));  // by name
  EXPECT_EQ(themes.count("Debug"), 0u);                              // only a hidden command
  EXPECT_EQ(themes.count("Reserved"), 0u);
  L()->GetNthThemaName(0, name);
  EXPECT_TRUE(name.IsEmpty());

  std::vector<vkit::VString> found;
  L()->FindAllCommand("@", false, found, false);
  EXPECT_EQ(found.size(), 3u);
  found.clear();
  L()->FindAllCommand("@", false, found, true);
  EXPECT_EQ(found.size(), 9u);
}

TEST_F(Catalogue, KeywordsAndOperators) {
  vkit::VString text;
  L()->GetKeyword(16, text);
  EXPECT_EQ(text, vkit::VString("If"));
  L()->GetKeyword(32, text);
  EXPECT_EQ(text, vkit::VString("Until"));
  L()->GetKeyword(22, text);
  EXPECT_TRUE(text.IsEmpty());
  uint8_t token = 0;
  EXPECT_TRUE(L()->FindKeyword("End case", &token));
  EXPECT_EQ(token, 21);
  EXPECT_FALSE(L()->FindKeyword("End", &token));
}

TEST_F(Catalogue, DispatchByNumberThroughTheNormalTable) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  VDBLanguageContext context(root.Get());
  sLONG result = 0;
  EXPECT_EQ(Run(context, 2, &result), 0);
  EXPECT_EQ(result, 2);
  EXPECT_EQ(Run(context, 6, &result), 0);   // a nameless command still dispatches
  EXPECT_EQ(Run(context, 20, &result), 0);  // private, beyond the file
  EXPECT_EQ(result, 20);
  for (sLONG n : {0, -1, 3, 15, 21, 1 << 30}) EXPECT_EQ(Run(context, n), kErrQ7_UnknownCommand) << n;
}

TEST_F(Catalogue, PreemptiveProcessesRefuseCommandsNotThreadSafe) {
  LanguageHandler* table = nullptr;
  unsigned long count = 0;
  L()->GetJumpTable(true, &table, &count);
  EXPECT_EQ(count, 20u);
  EXPECT_EQ(table[1], &VLegacyLanguage::KitchenSink_unsafe);
  EXPECT_EQ(table[2], &VLegacyLanguage::KitchenSink);
  EXPECT_EQ(table[0], &SetsResult);

  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  sWORD safe = 1, unsafe = 1, missing = 1;
  bool preemptive = false;
  auto task = vkit::AdoptRef(new vkit::VTask("preemptive", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    VDBLanguageContext context(root.Get());
    preemptive = context.IsPreemptive();
    safe = Run(context, 1);
    unsafe = Run(context, 2);
    missing = Run(context, 3);
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_TRUE(preemptive);
  EXPECT_EQ(safe, 0);
  EXPECT_EQ(unsafe, kErrQ7_NotThreadSafe);
  EXPECT_EQ(missing, kErrQ7_UnknownCommand);
}

TEST_F(Catalogue, RefusesMissingAndOversizedSyntaxFilesAndBadDeclarations) {
  VLegacyLanguage local;
  EXPECT_FALSE(local.LoadCommandPrototypesFromFile("/nonexistent/gram.q7syntax", nullptr));
  ASSERT_TRUE(local.LoadCommandPrototypesFromFile(vkit::VString(Q7_ENGINE_TEST_DATA "/test.q7syntax"), nullptr));
  EXPECT_FALSE(local.DeclareCommand(0, &SetsResult, 0));
  EXPECT_FALSE(local.DeclareCommand(13, &SetsResult, 0));
  EXPECT_FALSE(local.DeclarePrivateCommand(-4, vkit::VString("x:0"), &SetsResult, 0));
  EXPECT_FALSE(local.DeclarePrivateCommand(1 << 20, vkit::VString("x:0"), &SetsResult, 0));
  EXPECT_TRUE(local.DeclarePrivateCommand(14, vkit::VString("Probe:0"), &SetsResult, 0));
  EXPECT_FALSE(local.DeclareCommand(13, &SetsResult, 0));  // the undefined entry stays shared
  EXPECT_EQ(local.GetCommandCount(), 14);
}

}  // namespace
}  // namespace q7
