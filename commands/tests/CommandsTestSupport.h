// Running commands through the real path: the program's catalogue built from the
// resources' command syntax file with this library's handlers registered, a database
// whose project methods are token lines, and its language root and process context.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "commands/CommandsLibrary.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/tests/InterpreterTestSupport.h"
#include "language/engine/tests/TokenMethodsDatabase.h"
#include "language/values/arrays/Arrays.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/VConverterData.h"
#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"

namespace q7::test {

// The bytes of a file (empty when it cannot be read).
inline std::string ReadFileBytes(const std::string& path) {
  std::string out;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buffer[65536];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    std::fclose(f);
  }
  return out;
}

// The UTF-8 text converted by iconv into the set.
inline std::string Iconv(const std::string& utf8, const char* charset) {
  const std::string path = ::testing::TempDir() + "iconv_input_" + std::to_string(getpid()) + ".txt";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(utf8.data(), 1, utf8.size(), f);
    std::fclose(f);
  }
  const std::string command = std::string("iconv -f UTF-8 -t ") + charset + " '" + path + "'";
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  std::remove(path.c_str());
  return out;
}

// Token-line methods whose database runs the error method installed in the process, as a
// running database does.
class CommandsTestDatabase : public TokenMethodsDatabase {
 public:
  using TokenMethodsDatabase::TokenMethodsDatabase;
  void ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD) override {
    static_cast<VDBLanguageContext*>(context)->ExecuteOnErrorCallbackMethod();
  }
};

// A process of a database (Unicode language mode unless said otherwise) running methods
// through the program's catalogue. Commands are written "#N(...)" in the lines.
class CommandsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static const bool sReady = [] {
      RegisterCommandsLibrary();
      const std::string support = Q7_LANGUAGE_SUPPORT_DIR;  // the code-page tables of legacy texts
      VConverterData::SetResourcesFolder(support.substr(0, support.rfind('/')));
      std::vector<vkit::VString> themes;
      for (int i = 1; i <= 80; ++i) themes.push_back(vkit::VString(("Theme " + std::to_string(i)).c_str()));
      return VLegacyLanguage::Get()->Init(vkit::VString(Q7_RESOURCES_DIR), themes, true, &DeclareBuiltInCommands);
    }();
    ASSERT_TRUE(sReady);
  }

  explicit CommandsTest(bool unicode = true) : fDatabase(vkit::AdoptRef<TokenMethodsDatabase>(new CommandsTestDatabase(unicode))) {
    fRoot = vkit::AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, unicode, false));
    fContext = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
  }

  // Runs the lines as a project method of the process; the error that stopped it, or 0.
  sWORD Run(const std::vector<std::string>& lines) {
    const std::string name = "M" + std::to_string(++fMethods);
    fDatabase->Add(name, lines);
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    fContext->SetError(0);
    const sWORD err = fContext->ExecuteRunnableProjectMethod(vkit::VString(name.c_str()), 0, result);
    effcv(result[0]);
    fContext->SetError(0);
    return err;
  }

  const champvar* Variable(const char* name) {
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    return fContext->GetVariableValue(kScopeProcess, token, 0);
  }
  // A process variable as text ("<undefined>" when none).
  std::string Text(const char* name) {
    const champvar* v = Variable(name);
    return v ? Format(*v) : "<undefined>";
  }
  // The bytes of a BLOB variable.
  std::string Bytes(const char* name) {
    const champvar* v = Variable(name);
    if (!v || v->GetKind() != kCV_Blob || v->GetBlobSize() <= 0) return std::string();
    return std::string(*v->GetBlobBlock(), size_t(v->GetBlobSize()));
  }
  // A process variable becomes a text (token lines cannot write a quote inside a text).
  void SetText(const char* name, const std::string& utf8) {
    champvar value;
    VStringToCV(vkit::VString(utf8.c_str()), value);
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    fContext->SetVariable(kScopeProcess, token, 0, value, kAssignHandOver | kAssignConvert);
  }
  // A process variable becomes a BLOB of the bytes.
  void SetBlob(const char* name, const std::string& bytes) {
    champvar value;
    BuildEmptyCV(kCV_Blob, 0, value);
    if (!bytes.empty()) {
      char** block = nouvhandle(int(bytes.size()));
      std::memcpy(*block, bytes.data(), bytes.size());
      value.SetBlob(sLONG(bytes.size()), block);
    }
    uint8_t token[256];
    VStringToTokenString(vkit::VString(name), token, 256);
    fContext->SetVariable(kScopeProcess, token, 0, value, kAssignHandOver | kAssignConvert);
  }
  uint8_t Kind(const char* name) {
    const champvar* v = Variable(name);
    return v ? v->GetKind() : uint8_t(kCV_Undefined);
  }
  // The elements 1 to n of an array variable, separated by commas; rows of a
  // two-dimensional array in brackets.
  std::string Elements(const char* name) {
    const champvar* v = Variable(name);
    return v ? ElementsOf(*v) : "<undefined>";
  }
  static std::string ElementsOf(const champvar& array) {
    if (!IsArrayKind(array.GetKind())) return "<not an array>";
    std::string out;
    for (sLONG i = 1; i <= array.GetCount(); ++i) {
      champvar e;
      bool owned = false;
      if (i > 1) out += ",";
      if (GetArrayCVElem(array, i, -1, e, owned) != 0) {
        out += "?";
        continue;
      }
      out += array.GetKind() == kCV_Array2D ? "[" + ElementsOf(e) + "]" : Format(e);
      if (owned) effcv(e);
    }
    return out;
  }

  // Each variable's copy (its name followed by suffix) has the same value and kind.
  void ExpectCopies(std::initializer_list<const char*> names, const char* suffix = "2") {
    for (const char* name : names) {
      const std::string copy = std::string(name) + suffix;
      EXPECT_EQ(Text(copy.c_str()), Text(name)) << name;
      EXPECT_EQ(Kind(copy.c_str()), Kind(name)) << name;
    }
  }

  // Runs f with a second process of the same database in place of the first one (Run,
  // Text and the others then act on it).
  template <class F>
  void InOtherProcess(F&& f) {
    if (!fOther) fOther = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
    std::swap(fContext, fOther);
    f();
    std::swap(fContext, fOther);
  }

  vkit::VRefPtr<TokenMethodsDatabase> fDatabase;
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  vkit::VRefPtr<VDBLanguageContext> fContext;
  vkit::VRefPtr<VDBLanguageContext> fOther;
  int fMethods = 0;
};

// The same in a database of the legacy language mode.
class LegacyCommandsTest : public CommandsTest {
 protected:
  LegacyCommandsTest() : CommandsTest(false) {}
};

}  // namespace q7::test
