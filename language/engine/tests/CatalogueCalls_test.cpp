// Calls from methods through the program's own catalogue: the resources' command file and
// the real declarations, run by the interpreter's own services and the language context's
// jump tables. The commands used keep their real lines; handlers of libraries not built
// yet stand in under their real handler names.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "InterpreterTestSupport.h"
#include "database/VQ7XLIFFLocalizationManager.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/catalogue/CommandHandlerRegistry.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/catalogue/VMakeSYNT.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/application/VProcessFolders.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7::test {
namespace {

// Real lines of the command file.
constexpr sLONG kSubstring = 12;  // a<==Substring:2:a;L;L'     do_sous_chaine, preemptive-safe
constexpr sLONG kLength = 16;     // L<==Length:2:a             do_longueur, preemptive-safe
constexpr sLONG kSin = 17;        // R<==Sin:1:R                do_trigo, no handler yet
constexpr sLONG kMessage = 88;    // MESSAGE:23:a               do_message, not preemptive-safe

std::string Call(sLONG command, const std::string& arguments) { return "#" + std::to_string(command) + arguments; }

class CatalogueCalls : public InterpreterTest {
 protected:
  // Stand-ins: each records what it read through the argument access.
  static void Length(runtimeq7Link* link) {
    ++sLengthCalls;
    vkit::VString text;
    if (GetStringParam(link, 1, text)) returnLong(link, text.GetLength());
  }
  static void Substring(runtimeq7Link* link) {
    vkit::VString text;
    GetStringParam(link, 1, text);
    const sLONG from = GetLongParam(link, 2);
    sLONG count = text.GetLength();
    GetLongOptParam(link, 3, count);
    vkit::VString part;
    if (from >= 1 && count > 0) text.GetSubString(from, count, part);
    returnString(link, part);
  }
  static void Message(runtimeq7Link* link) {
    vkit::VString text;
    if (GetStringParam(link, 1, text)) sMessages.push_back(text.ToUTF8());
  }

  static void SetUpTestSuite() {
    RegisterCommandHandler("do_longueur", &Length);
    RegisterCommandHandler("do_sous_chaine", &Substring);
    RegisterCommandHandler("do_message", &Message);
    auto folder = vkit::AdoptRef(vkit::VProcessFolders::GetForCurrentProcess().RetainFolder(vkit::kFolderResources));
    ASSERT_TRUE(folder);
    sLocalization = VQ7XLIFFLocalizationManager::Create(vkit::DC_ENGLISH_US, *folder);
    ASSERT_NE(sLocalization, nullptr);
    VQ7LocalizationManager::SetApplicationManager(sLocalization);
    ASSERT_TRUE(VLegacyLanguage::Get()->Init(sLocalization, true));
  }
  static void TearDownTestSuite() {
    VQ7LocalizationManager::SetApplicationManager(nullptr);
    if (sLocalization) sLocalization->Release();
    sLocalization = nullptr;
  }

  CatalogueCalls() {
    SetInterpreterServices(nullptr);  // the interpreter's own (restored by the base)
    sMessages.clear();
  }

  // The error of the last run with its text and, for 59, the expected kinds.
  struct Raised {
    sWORD fNumber = 0;
    std::string fText;
    std::vector<uint8_t> fExpected;
  };
  static Raised LastError(VDBLanguageContext& context) {
    Raised raised;
    const vkit::VErrorContext* errors = context.GetCopiedErrors();
    if (!errors) return raised;
    for (const auto& e : errors->GetErrors()) {
      raised.fNumber = GetErrorQ7Number(e->GetError());
      vkit::VString text;
      e->GetErrorDescription(text);
      raised.fText = text.ToUTF8();
      if (auto* syntax = dynamic_cast<const VSyntaxErrorQ7*>(e.Get())) raised.fExpected = syntax->GetExpectedKinds();
    }
    return raised;
  }

  static inline VQ7XLIFFLocalizationManager* sLocalization = nullptr;
  static inline std::vector<std::string> sMessages;
  static inline std::atomic<int> sLengthCalls = 0;
};

uint8_t Code(char c) { return VMakeSYNT::GetTypeCode(uint8_t(c), 0); }

TEST_F(CatalogueCalls, ArgumentsAreCheckedAgainstTheRealPrototypes) {
  EXPECT_EQ(Run({"n:=" + Call(kLength, "(\"abcd\")"), "s:=" + Call(kSubstring, "(\"abcdef\";2;3)"),
                 "t:=" + Call(kSubstring, "(\"abcdef\";5)")}),
            0);
  EXPECT_EQ(ProcessText("n"), "4");
  EXPECT_EQ(ProcessText("s"), "bcd");
  EXPECT_EQ(ProcessText("t"), "ef");

  struct Case {
    std::string line;
    sWORD error;
    std::vector<uint8_t> expected;
  };
  const Case cases[] = {
      // Wrong kinds: 59, naming the kinds the argument's nodes take.
      {Call(kLength, "(5)"), 59, {Code('a')}},
      {Call(kSubstring, "(\"abc\";\"x\")"), 59, {Code('L')}},
      {Call(kSubstring, "(\"abc\";1;\"x\")"), 59, {Code('L')}},  // an optional one too
      // Too few: none where one is needed (1), a required one left out (59 for it).
      {Call(kLength, ""), 1, {}},
      {Call(kLength, "()"), 1, {}},
      {Call(kSubstring, "(\"abc\")"), 59, {Code('L')}},
      // Too many: the list goes on after the last node.
      {Call(kLength, "(\"a\";\"b\")"), 58, {}},
      {Call(kSubstring, "(\"abc\";1;2;3)"), 58, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Run({c.line}), c.error) << c.line;
    const Raised raised = LastError(fContext);
    EXPECT_EQ(raised.fNumber, c.error) << c.line;
    EXPECT_EQ(raised.fExpected, c.expected) << c.line;
    fContext.SetError(0);
  }
}

TEST_F(CatalogueCalls, ANumberWithALineButNoHandlerIsNotAvailable) {
  EXPECT_EQ(Run({"r:=" + Call(kSin, "(1)")}), kErrQ7_UnknownCommand);
  const Raised raised = LastError(fContext);
  EXPECT_EQ(raised.fNumber, kErrQ7_UnknownCommand);
  EXPECT_EQ(raised.fText, "This command is not available in this version.");
  // Its arguments were still read as its line says.
  EXPECT_EQ(Run({"r:=" + Call(kSin, "(\"x\")")}), 59);
}

TEST_F(CatalogueCalls, ACommandNotSafeForPreemptiveProcessesRunsOnlyInCooperativeOnes) {
  const std::vector<std::string> method = {Call(kMessage, "(\"hello\")"), "n:=" + Call(kLength, "(\"abc\")")};
  EXPECT_EQ(Run(method), 0);
  EXPECT_EQ(sMessages, std::vector<std::string>{"hello"});

  sMessages.clear();
  sWORD unsafe = -1, safe = -1;
  Raised raised;
  std::string length;
  auto task = vkit::AdoptRef(new vkit::VTask("preemptive", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    VDBLanguageContext context(fRoot.Get());
    champvar none[1];
    none[0].fKind = kCV_Undefined;
    unsafe = ExecuteProjectMethod(&context, MakeMethod({method[0]}).Get(), 0, none);
    raised = LastError(context);
    context.SetError(0);
    // A preemptive-safe command runs there.
    sLengthCalls = 0;
    safe = ExecuteProjectMethod(&context, MakeMethod({"$n:=" + Call(kLength, "(\"abc\")")}).Get(), 0, none);
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_EQ(unsafe, kErrQ7_NotThreadSafe);
  EXPECT_EQ(raised.fNumber, kErrQ7_NotThreadSafe);
  EXPECT_EQ(safe, 0);
  EXPECT_EQ(sLengthCalls, 1);
  EXPECT_TRUE(sMessages.empty());
}

}  // namespace
}  // namespace q7::test
