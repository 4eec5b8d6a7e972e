// A database whose project methods are token lines (TokenLines.h), for tests that run
// methods through the real language root, contexts and catalogue.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/engine/tests/TokenLines.h"

namespace q7::test {

class TokenMethodsDatabase;

class TokenMethod : public IQ7MethodInfo {
 public:
  TokenMethod(IQ7Database* db, sLONG id) : fDatabase(db), fID(id) {}
  IQ7Database* GetDatabase() const override { return fDatabase; }
  sLONG GetMethodID() const override { return fID; }
  uBYTE GetExecutionAttribute() const override { return 0; }

 private:
  IQ7Database* fDatabase;
  sLONG fID;
};

class TokenMethodsDatabase : public IQ7Database, public ILanguageDatabase {
 public:
  explicit TokenMethodsDatabase(bool unicode = true) : fUnicode(unicode) {}
  void Add(const std::string& name, const std::vector<std::string>& lines) {
    const sLONG id = sLONG(fCode.size()) + 1;
    fIDs[name] = id;
    fCode[id] = MakeMethod(lines);
  }

  bool WithUnicodeLanguage() const override { return fUnicode; }
  bool IsHostDatabaseRemote() const override { return false; }
  bool HasCompiledRoot() const override { return false; }
  bool IsCompiledMethodThreadSafe(sLONG) const override { return false; }
  bool IsDatabaseMethodDefined(sWORD) const override { return false; }
  void ExecuteDatabaseMethod(IQ7LanguageContext*, sWORD, IQ7ParameterList*) override {}
  void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext*, sWORD, const std::vector<sLONG>&) override {}
  void ExecuteOnErrorCallback(IQ7LanguageContext*, sWORD) override {}

  vkit::VRefCountedObject* RetainMethodCode(sLONG id, const VQ7Tokens** outTokens, sWORD* outError) override {
    auto it = fCode.find(id);
    if (it == fCode.end()) {
      *outError = kErrQ7_MethodNotFound;
      return nullptr;
    }
    *outTokens = it->second.Get();
    it->second->Retain();
    return it->second.Get();
  }
  IQ7MethodInfo* RetainRunnableMethodInfo(const vkit::VString& name) override {
    auto it = fIDs.find(name.ToUTF8());
    return it == fIDs.end() ? nullptr : new TokenMethod(this, it->second);
  }

 private:
  bool fUnicode;
  std::map<std::string, sLONG> fIDs;
  std::map<sLONG, vkit::VRefPtr<VQ7Tokens>> fCode;
};

}  // namespace q7::test
