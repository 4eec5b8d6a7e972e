// A process over a test structure whose language context runs token-line methods
// (TokenLines.h) through the program's catalogue, the data commands registered: the
// fixture of the command tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/commands/DataCommandsLibrary.h"
#include "data/process/DataServices.h"
#include "data/process/tests/ProcessData.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/tests/InterpreterTestSupport.h"
#include "language/engine/tests/TokenMethodsDatabase.h"
#include "language/values/variables/TokenNames.h"

namespace q7::test {

struct MethodProcess {
  // The catalogue and the data services, once per test program.
  static bool InstallLanguage() {
    static const bool sReady = [] {
      InstallDataServices();
      RegisterDataCommandsLibrary();
      std::vector<VString> themes;
      for (int i = 1; i <= 80; ++i) themes.push_back(VString(("Theme " + std::to_string(i)).c_str()));
      return VLegacyLanguage::Get()->Init(VString(Q7_RESOURCES_DIR), themes, true, &DeclareBuiltInCommands);
    }();
    return sReady;
  }

  explicit MethodProcess(TestStructure& shop) {
    fEngine = AdoptRef(shop.Base()->NewContext());
    VRefPtr<CDBQ7BaseContext> bc = AdoptRef(fEngine->RetainDataBaseContext(shop.Base()));
    fBase = AdoptRef(new VDBBaseContext_dbq7(&shop.Tables(), bc.Get(), nullptr));
    fDatabase = AdoptRef(new TokenMethodsDatabase(true));
    fRoot = AdoptRef(CreateLanguageRootForDatabase(fDatabase.Get(), nullptr, true, false));
    fContext = AdoptRef(fRoot->CreateContext(fBase.Get(), nullptr, "en"));
    fBase->SetLanguageContext(fContext.Get());
  }
  ~MethodProcess() {
    fBase->SetLanguageContext(nullptr);
    fBase->ReleaseDependencies();
  }

  // Adds a project method of the lines under a name.
  void Add(const std::string& name, const std::vector<std::string>& lines) { fDatabase->Add(name, lines); }
  // Runs the lines as a project method of the process; the error that stopped it, or 0.
  sWORD Run(const std::vector<std::string>& lines) {
    const std::string name = "M" + std::to_string(++fMethods);
    fDatabase->Add(name, lines);
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    fContext->SetError(0);
    const sWORD err = fContext->ExecuteRunnableProjectMethod(VString(name.c_str()), 0, result);
    effcv(result[0]);
    fContext->SetError(0);
    return err;
  }
  const champvar* Variable(const char* name) {
    uint8_t token[256];
    VStringToTokenString(VString(name), token, 256);
    return fContext->GetVariableValue(kScopeProcess, token, 0);
  }
  // A process variable's number; -1 when it holds none.
  double Number(const char* name) {
    const champvar* v = Variable(name);
    return v && v->GetKind() == kCV_Real ? v->GetReal() : v && v->GetKind() == kCV_Long ? v->GetLong() : -1;
  }
  VDBTableContext_dbq7_Table* Table(sWORD n) {
    return static_cast<VDBTableContext_dbq7_Table*>(fBase->GetTableContext(n, true));
  }
  // The record numbers of a table's current selection.
  std::vector<sLONG> Found(sWORD table) {
    const CDBQ7Selection* s = Table(table)->GetDBQ7Selection();
    return s ? s->GetRecords() : std::vector<sLONG>{};
  }

  VRefPtr<CDBQ7Context> fEngine;
  VRefPtr<VDBBaseContext_dbq7> fBase;
  VRefPtr<TokenMethodsDatabase> fDatabase;
  VRefPtr<VDBLanguageRoot> fRoot;
  VRefPtr<VDBLanguageContext> fContext;
  int fMethods = 0;
};

}  // namespace q7::test
