// q7-methodrun: runs method files in a fresh language process of a fresh database and
// prints what they left. A test and benchmark tool, not part of the product.
//
//   q7-methodrun [--resources DIR] [--walker] [--structure FILE] main.q7m [other.q7m ...]
//
// --walker runs every line through the token walker, the interpreter's reference semantics
// (the corpus runs both ways and expects the same output).
// Each file is a project method named by its base name; the first one runs; it may name
// the language's constants (en.lproj/Q7Constants.xlf of the resources folder). Printed, one
// per line: the method's result ($0), then every process and interprocess variable as
// "name = value", sorted by name (the variables a fresh process starts with only when
// the method changed them); an error that reached the top as "error N: <its text>" (the
// text from the language's string lists in the resources folder), or "error N" without one.
// With --structure the process works on a fresh data file of that structure (DataFile.h),
// and the record counts of its tables are printed after the variables.
// Exit codes: 0 ran, 1 the method ended on an error, 2 bad arguments or files.
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/VQ7XLIFFLocalizationManager.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/interpreter/StackGuard.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/files/VFile.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/variables/VQ7Variables.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/text/VIntlMgr.h"
#include "tools/methodrun/DataFile.h"
#include "tools/methodrun/MethodCatalogue.h"
#include "tools/methodrun/MethodFile.h"
#include "tools/methodrun/MethodText.h"
#include "tools/methodrun/VTextMethodsDatabase.h"
#include "tools/methodrun/ValueText.h"

#ifndef Q7_RESOURCES_DIR
#define Q7_RESOURCES_DIR "resources"
#endif

namespace {

using namespace q7;
using namespace q7::methodrun;

constexpr int kExitRan = 0;
constexpr int kExitMethodError = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: q7-methodrun [--resources DIR] [--walker] [--structure FILE] main.q7m [other.q7m ...]\n"
    "Runs the first method file in a fresh process; the others are project methods it may call.\n"
    "--walker: every line through the token walker (the reference semantics).\n"
    "--structure FILE: on a fresh data file of that structure.\n";

int Fail(const std::string& message) {
  std::fprintf(stderr, "q7-methodrun: %s\n", message.c_str());
  return kExitUsage;
}

// Every variable of a table, as "prefix+name = value" by name.
void CollectVariables(VQ7Variables* table, const vkit::VCollator& collator, const char* prefix,
                      std::map<std::string, std::string>& out) {
  if (!table) return;
  std::vector<vkit::VString> names;
  table->GetVariableNames(names);
  for (const vkit::VString& name : names) {
    AttributedValue* record = nullptr;
    uint8_t token[256];
    if (VStringToTokenString(name, token, sizeof token) == 0) continue;
    record = table->GetVariableAttributedValue(collator, token);
    out[prefix + name.ToUTF8()] = record ? FormatValue(record->fValue) : "undefined";
  }
}

int Run(int argc, char** argv) {
  std::string resources = Q7_RESOURCES_DIR;
  std::vector<std::string> paths;
  std::string structure;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return kExitRan;
    }
    if (arg == "--resources") {
      if (i + 1 >= argc) return Fail("--resources needs a folder");
      resources = argv[++i];
    } else if (arg == "--structure") {
      if (i + 1 >= argc) return Fail("--structure needs a file");
      structure = argv[++i];
    } else if (arg.rfind("--resources=", 0) == 0) {
      resources = arg.substr(std::strlen("--resources="));
    } else if (arg == "--walker") {
      SetWalkerOnly(true);
    } else if (arg.size() > 1 && arg[0] == '-') {
      return Fail("unknown option " + arg + "\n" + kUsage);
    } else {
      paths.push_back(arg);
    }
  }
  if (paths.empty()) return Fail(std::string("no method file given\n") + kUsage);
  if (resources.empty()) return Fail("--resources needs a folder");

  std::vector<MethodFile> files(paths.size());
  std::set<std::string> names;
  for (size_t i = 0; i < paths.size(); ++i) {
    std::string error;
    if (!ReadMethodFile(paths[i], files[i], error)) return Fail(error);
    if (!names.insert(files[i].fName.ToUTF8()).second)
      return Fail(paths[i] + ": a second method named " + files[i].fName.ToUTF8());
  }

  // The catalogue with the language's constants, which method text names.
  if (!LoadCatalogue(resources))
    return Fail("cannot read the command catalogue in " + resources);

  // The structure first: method text names its tables and fields.
  DataFile data;
  if (!structure.empty()) {
    std::string error;
    if (!data.Create(structure, error)) return Fail(error);
  }
  auto database = vkit::AdoptRef(new VTextMethodsDatabase);
  if (!structure.empty()) database->SetCodeStoreBase(data.GetBase());
  for (const MethodFile& file : files) {
    std::string error;
    vkit::VRefPtr<VQ7Tokens> code = ConvertMethodText(file.fText, names, error);
    if (!code) return Fail(file.fPath + ": " + error);
    database->AddMethod(file.fName, code.Get());
  }

  // The language's messages (error texts) from the resources folder's XLIFF files.
  vkit::VRefPtr<VQ7XLIFFLocalizationManager> messages = vkit::AdoptRef(VQ7XLIFFLocalizationManager::Create(
      vkit::DC_ENGLISH_US, vkit::VFolder(vkit::VFilePath(vkit::VString((resources + "/").c_str())))));
  if (messages) VQ7LocalizationManager::SetApplicationManager(messages.Get());

  auto root = vkit::AdoptRef(CreateLanguageRootForDatabase(database.Get(), nullptr, true, false));
  if (!root) return Fail("cannot open the language of the database");
  auto context = vkit::AdoptRef(root->CreateContext(structure.empty() ? nullptr : data.GetBaseContext(), nullptr, "en"));
  if (!context) return Fail("cannot start a language process");
  if (!structure.empty()) {
    data.Attach(context.Get(), database.Get());
    data.Prepare();
  }

  // The variables every fresh process starts with are printed only when the method
  // changed them.
  std::map<std::string, std::string> initial;
  const vkit::VCollator& collator = *context->GetCollator();
  CollectVariables(context->GetVariables(kScopeProcess, 0), collator, "", initial);
  CollectVariables(root->GetInterprocessVariables(), collator, "<>", initial);

  champvar result[1];
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  const sWORD error = context->ExecuteRunnableProjectMethod(files[0].fName, 0, result);

  const std::string tables = structure.empty() ? std::string() : data.Save();
  std::printf("$0 = %s\n", FormatValue(result[0]).c_str());
  effcv(result[0]);
  std::map<std::string, std::string> lines;
  CollectVariables(context->GetVariables(kScopeProcess, 0), collator, "", lines);
  CollectVariables(root->GetInterprocessVariables(), collator, "<>", lines);
  for (const auto& [name, value] : lines) {
    auto before = initial.find(name);
    if (before != initial.end() && before->second == value) continue;
    std::printf("%s = %s\n", name.c_str(), value.c_str());
  }
  std::fputs(tables.c_str(), stdout);
  if (error != 0) {
    vkit::VString text;
    if (vkit::VErrorContext* errors = context->GetCopiedErrors(); errors && errors->GetLastError())
      errors->GetLastError()->GetErrorDescription(text);
    if (text.IsEmpty()) std::printf("error %d\n", int(error));
    else std::printf("error %d: %s\n", int(error), text.ToUTF8().c_str());
    VQ7LocalizationManager::SetApplicationManager(nullptr);
    return kExitMethodError;
  }
  VQ7LocalizationManager::SetApplicationManager(nullptr);
  return kExitRan;
}

}  // namespace

int main(int argc, char** argv) {
  // The method runs on the main thread, whose stack grows up to the process's limit: it is
  // raised to hold the deepest nesting of calls the language allows, as a language
  // process's stack does (before anything measures the stack).
  constexpr rlim_t kRunnerFrames = 1024 * 1024;  // the runner's own frames below the method
  rlimit stack{};
  if (getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY &&
      stack.rlim_cur < StackGuard::kStackForCalls + kRunnerFrames) {
    stack.rlim_cur = std::min<rlim_t>(StackGuard::kStackForCalls + kRunnerFrames, stack.rlim_max);
    setrlimit(RLIMIT_STACK, &stack);
  }
  const int code = Run(argc, argv);
  std::fflush(stdout);
  return code;
}
