// A benchmark's method: the text as the one project method "Bench" of a database, run in
// a process of it, commands resolved through the program's catalogue.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/cell/ValueCell.h"
#include "tools/methodrun/MethodCatalogue.h"
#include "tools/methodrun/MethodText.h"
#include "tools/methodrun/VTextMethodsDatabase.h"

namespace q7::bench {

class BenchMethod {
 public:
  // False, with the reason given to the state, when the catalogue or the text is refused.
  bool Load(benchmark::State& state, const std::string& text) {
    static const bool loaded = methodrun::LoadCatalogue(Q7_RESOURCES_DIR);
    if (!loaded) return state.SkipWithError("cannot read the command catalogue"), false;
    std::string error;
    vkit::VRefPtr<VQ7Tokens> code = methodrun::ConvertMethodText(vkit::VString(text.c_str()), {"Bench"}, error);
    if (!code) return state.SkipWithError(error.c_str()), false;
    fDatabase = vkit::AdoptRef(new methodrun::VTextMethodsDatabase);
    fDatabase->AddMethod(vkit::VString("Bench"), code.Get());
    fRoot = vkit::AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, true, false));
    fContext = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
    return true;
  }
  // Runs the method once; false, with the state told, when it fails.
  bool Run(benchmark::State& state) {
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    const bool ok = fContext->ExecuteRunnableProjectMethod(vkit::VString("Bench"), 0, result) == 0;
    effcv(result[0]);
    if (!ok) state.SkipWithError("the method failed");
    return ok;
  }
  VDBLanguageContext* Context() const { return fContext.Get(); }

 private:
  vkit::VRefPtr<methodrun::VTextMethodsDatabase> fDatabase;  // the root does not keep it
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  vkit::VRefPtr<VDBLanguageContext> fContext;
};

}  // namespace q7::bench
