// The language handlers of the syntax method commands: argument, frame database and
// Boolean result.
#include <gtest/gtest.h>

#include "database/VQ7Database.h"
#include "language/code/parsetree/IQ7MethodCatalogue.h"
#include "language/engine/commands/SyntaxToolCommands.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/tests/EngineTestSupport.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"

namespace q7::test {
namespace {

// One object is both the process layer's database and the method code database.
class CodeAndProcessDatabase : public FakeDatabase, public VQ7Database {
 public:
  void GetName(vkit::VString& out, bool) const override { out = vkit::VString("Test"); }
  bool LocalizeStrSharpCode(vkit::sWORD, vkit::sWORD, vkit::VString&) const override { return false; }
  void ReloadParam() override {}
};

// One project method without code: it always fails its check.
class OneMethod : public IQ7MethodCatalogue {
 public:
  bool GetProjectMethods(const VQ7Database* database, std::vector<VQ7MethodEntry>& out) const override {
    fAsked = database;
    out = {{vkit::VString("Empty"), 3, false}};
    return true;
  }
  vkit::VString GetLogsFolderPath(const VQ7Database*) const override { return vkit::VString(); }
  mutable const VQ7Database* fAsked = nullptr;
};

TEST(SyntaxToolHandlers, MethodCommandsWorkOnTheFrameDatabase) {
  vkit::VRefPtr<CodeAndProcessDatabase> database = vkit::AdoptRef(new CodeAndProcessDatabase);
  vkit::VRefPtr<VDBLanguageRoot> root = vkit::AdoptRef(new VDBLanguageRoot(database.Get(), nullptr, true));
  VDBLanguageContext context(root.Get());
  OneMethod methods;
  SetMethodCatalogue(&methods);

  champvar argument;
  VStringToCV(vkit::VString("empty"), argument);
  champvar result;
  BuildEmptyCV(kCV_Undefined, 0, result);
  ArgumentEntry entry = reinterpret_cast<ArgumentEntry>(&argument);
  runtimeq7Link link;
  link.fContext = &context;
  link.fArguments = &entry;
  link.fArgumentCount = 1;
  link.fResult = &result;

  EXPECT_EQ(GetFrameCodeDatabase(&link), static_cast<const VQ7Database*>(database.Get()));
  struct {
    LanguageHandler handler;
    const char* name;
    bool expected;
  } cases[] = {
      {&do_SyntaxParseMethod, "empty", false},
      {&do_SyntaxParseMethod, "other", true},
      {&do_SyntaxTransformMethod, "other", true},
      {&do_SyntaxParseAll, "", false},
  };
  for (const auto& c : cases) {
    effcv(argument);
    VStringToCV(vkit::VString(c.name), argument);
    argument.fFlag = kArgumentValue;  // an evaluated argument, as the interpreter hands it
    c.handler(&link);
    ASSERT_EQ(result.GetKind(), kCV_Boolean);
    EXPECT_EQ(result.GetBool(), c.expected) << c.name;
    EXPECT_EQ(methods.fAsked, static_cast<const VQ7Database*>(database.Get()));
  }
  effcv(argument);
  SetMethodCatalogue(nullptr);
}

}  // namespace
}  // namespace q7::test
