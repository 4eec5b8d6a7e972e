// The path from the database to the statement loop and back with no interpreter or
// services double: a combining root and its process context, project methods built as
// token lines (TokenDatabase), commands of the test syntax bound through the catalogue's
// jump tables, the error method. Shared by the end-to-end tests and the comparison of the
// interpreter with its reference semantics.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "InterpreterTestSupport.h"
#include "TokenDatabase.h"
#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/ContextHooks.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/variables/VQ7Variables.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7::test {

// Commands bound for these tests (lines of the test syntax file): 1 Absolute value and
// 3 Text length are thread-safe; 2 Square root raises kErrNegativeRoot for a negative
// number; 11 Current process number is not thread-safe.
constexpr sWORD kErrNegativeRoot = 53;

inline Real ArgumentReal(runtimeq7Link* link, sLONG n) {
  Real r = 0;
  if (n < link->fArgumentCount) CVToReal(*link->GetArgumentCell(n), &r, false);
  return r;
}

inline void SetReal(runtimeq7Link* link, Real value) {
  if (!link->fResult) return;
  BuildEmptyCV(kCV_Real, 0, *link->fResult);
  link->fResult->SetReal(value);
}

inline void AbsoluteValue(runtimeq7Link* link) {
  const Real r = ArgumentReal(link, 0);
  SetReal(link, r < 0 ? -r : r);
}

inline void SquareRoot(runtimeq7Link* link) {
  const Real r = ArgumentReal(link, 0);
  if (r < 0) {
    ThrowErrorQ7(link->fContext, kErrNegativeRoot);
    return;
  }
  SetReal(link, Real(__builtin_sqrt(double(r))));
}

inline void TextLength(runtimeq7Link* link) {
  vkit::VString text;
  if (link->fArgumentCount > 0) CVToString(*link->GetArgumentCell(0), text);
  if (!link->fResult) return;
  BuildEmptyCV(kCV_Long, 0, *link->fResult);
  link->fResult->SetLong(text.GetLength());
}

inline void ProcessNumber(runtimeq7Link* link) {
  if (!link->fResult) return;
  BuildEmptyCV(kCV_Long, 0, *link->fResult);
  link->fResult->SetLong(7);
}

inline void Declare(VLegacyLanguage* language) {
  language->DeclareCommand(1, &AbsoluteValue, kCommandThreadSafe);
  language->DeclareCommand(2, &SquareRoot, kCommandThreadSafe);
  // The resource's line 3 takes a time ("T"): these tests give the command a text argument.
  language->DeclarePrivateCommand(3, vkit::VString("L<==Text length:2:a"), &TextLength, kCommandThreadSafe);
  language->DeclareCommand(11, &ProcessNumber, 0);
}

class EndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::vector<vkit::VString> themes = {"Math", "Text", "Reserved", "Debug", "Processes"};
    const vkit::VString syntax(Q7_ENGINE_TEST_DATA "/test.q7syntax"), resources(Q7_RESOURCES_DIR);
    ASSERT_TRUE(VLegacyLanguage::Get()->InitWithSyntaxFile(syntax, resources, themes, true, &Declare));
  }

  EndToEnd() : fDatabase(vkit::AdoptRef(new TokenDatabase)) {
    fDatabase->Add("Add", {"$0:=$1+$2"});
    fDatabase->Add("Scale", {"$0:=@Add($1;$1)*$2"});
    fDatabase->Add("Fact", {"If($1<2)", "$0:=1", "Else", "$0:=$1*@Fact($1-1)", "End_if"});
    fDatabase->Add("Main", {"r:=@Scale(4;10)", "f:=@Fact(6)", "n:=#3(\"hello\")", "a:=#1(0-2.5)"});
    fDatabase->Add("Fails", {"x:=#2(0-1)", "after:=1"});
    fDatabase->Add("CallsFails", {"handled:=0", "@Fails", "caller:=1"});
    fDatabase->Add("OnErr", {"handled:=handled+1"});
    fDatabase->Add("CallsMissing", {"handled:=0", "@Missing", "caller:=1"});
    fDatabase->Add("Deep", {"$0:=@Deep($1+1)"});
    fDatabase->Add("Recurse", {"d:=@Deep(1)"});
    fDatabase->Add("Threads", {"n:=#3(\"ab\")", "p:=#11", "after:=1"});
    fDatabase->Add("Root", {"$0:=#2($1)", "rooted:=rooted+1"});
    fDatabase->Add("RootsInLoop", {"n:=0", "rooted:=0", "For($i;1;3)", "r:=@Root(2-$i)", "n:=n+1", "End_for"});
    fRoot = vkit::AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, true, false));
  }

  vkit::VRefPtr<VDBLanguageContext> NewContext() {
    return vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
  }

  static sWORD Run(VDBLanguageContext* context, const char* method) {
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    const sWORD r = context->ExecuteRunnableProjectMethod(vkit::VString(method), 0, result);
    effcv(result[0]);
    return r;
  }

  static std::string Text(VDBLanguageContext* context, const char* name) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    const champvar* v = context->GetVariableValue(kScopeProcess, token, 0);
    return v ? Format(*v) : "<undefined>";
  }

  vkit::VRefPtr<TokenDatabase> fDatabase;
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
};

}  // namespace q7::test
