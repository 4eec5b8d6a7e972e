// Doubles for the language engine's tests: a database with methods (token code is never
// read: the double interpreter runs a C++ body per method), and the interpreter itself.
#pragma once

#include <functional>
#include <map>

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/IMethodInterpreter.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"

namespace q7::test {

class FakeDatabase;

class FakeMethod : public IQ7MethodInfo {
 public:
  FakeMethod(FakeDatabase* db, vkit::sLONG id) : fDatabase(db), fID(id) {}
  IQ7Database* GetDatabase() const override;
  vkit::sLONG GetMethodID() const override { return fID; }
  vkit::uBYTE GetExecutionAttribute() const override { return 0; }

 private:
  FakeDatabase* fDatabase;
  vkit::sLONG fID;
};

// The body of a method: run with its run record.
using MethodBody = std::function<vkit::sWORD(const VQ7MethodRun&)>;

class FakeDatabase : public IQ7Database, public ILanguageDatabase {
 public:
  std::map<vkit::sLONG, MethodBody> fMethods;
  std::function<void(IQ7LanguageContext*, vkit::sWORD)> fOnError;
  int fErrorMethodRuns = 0;
  vkit::sWORD fLastErrorCode = 0;

  bool WithUnicodeLanguage() const override { return true; }
  bool IsHostDatabaseRemote() const override { return false; }
  bool HasCompiledRoot() const override { return false; }
  bool IsCompiledMethodThreadSafe(vkit::sLONG) const override { return false; }
  bool IsDatabaseMethodDefined(vkit::sWORD) const override { return false; }
  void ExecuteDatabaseMethod(IQ7LanguageContext*, vkit::sWORD, IQ7ParameterList*) override {}
  void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext*, vkit::sWORD, const std::vector<vkit::sLONG>&) override {}
  void ExecuteOnErrorCallback(IQ7LanguageContext* context, vkit::sWORD code) override {
    ++fErrorMethodRuns;
    fLastErrorCode = code;
    if (fOnError) fOnError(context, code);
  }

  vkit::VRefCountedObject* RetainMethodCode(vkit::sLONG id, const VQ7Tokens** outTokens,
                                           vkit::sWORD* outError) override {
    *outTokens = nullptr;
    if (!fMethods.count(id)) {
      *outError = -10508;
      return nullptr;
    }
    return new vkit::VRefCountedObject;
  }
  IQ7MethodInfo* RetainRunnableMethodInfo(const vkit::VString& name) override {
    vkit::sLONG id = name.GetLong();
    return fMethods.count(id) ? new FakeMethod(this, id) : nullptr;
  }
};

inline IQ7Database* FakeMethod::GetDatabase() const { return fDatabase; }

// Runs the method bodies of the fake database.
class FakeInterpreter : public IMethodInterpreter {
 public:
  explicit FakeInterpreter(FakeDatabase* db) : fDatabase(db) { SetMethodInterpreter(this); }
  ~FakeInterpreter() override { SetMethodInterpreter(nullptr); }
  vkit::sWORD ExecuteMethod(const VQ7MethodRun& run) override { return fDatabase->fMethods.at(run.fMethodID)(run); }
  vkit::sWORD ExecuteFormula(const VQ7MethodRun& run, FormulaHandle, champvar*) override { return fFormulaResult; }
  vkit::sWORD fFormulaResult = 0;

 private:
  FakeDatabase* fDatabase;
};

// A fresh combining root over the fake database and a process context made by it.
struct Process {
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  vkit::VRefPtr<VDBLanguageContext> fContext;
  explicit Process(IQ7Database* db, VDBLanguageRoot* root = nullptr) {
    fRoot = root ? vkit::VRefPtr<VDBLanguageRoot>(root) : vkit::AdoptRef(CreateLanguageRootForDatabase(db, nullptr, true, false));
    fContext = vkit::AdoptRef(fRoot->CreateContext(nullptr, nullptr, "en"));
  }
};

}  // namespace q7::test
