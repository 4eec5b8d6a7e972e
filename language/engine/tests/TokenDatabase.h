// A database whose project methods are token lines (TokenLines.h), found by name; its
// error method is the project method installed by name in the context.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "TokenLines.h"
#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"

namespace q7::test {

class TokenDatabase;

class TokenMethod : public IQ7MethodInfo {
 public:
  TokenMethod(TokenDatabase* db, sLONG id) : fDatabase(db), fID(id) {}
  IQ7Database* GetDatabase() const override;
  sLONG GetMethodID() const override { return fID; }
  uBYTE GetExecutionAttribute() const override { return 0; }

 private:
  TokenDatabase* fDatabase;
  sLONG fID;
};

class TokenDatabase : public IQ7Database, public ILanguageDatabase {
 public:
  void Add(const std::string& name, const std::vector<std::string>& lines) {
    const sLONG id = sLONG(fCode.size()) + 1;
    fIDs[name] = id;
    fCode[id] = MakeMethod(lines);
  }

  std::vector<sWORD> fErrorCodes;

  bool WithUnicodeLanguage() const override { return true; }
  bool IsHostDatabaseRemote() const override { return false; }
  bool HasCompiledRoot() const override { return false; }
  bool IsCompiledMethodThreadSafe(sLONG) const override { return false; }
  bool IsDatabaseMethodDefined(sWORD) const override { return false; }
  void ExecuteDatabaseMethod(IQ7LanguageContext*, sWORD, IQ7ParameterList*) override {}
  void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext*, sWORD, const std::vector<sLONG>&) override {}
  void ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD code) override {
    fErrorCodes.push_back(code);
    auto* language = static_cast<VDBLanguageContext*>(context);
    vkit::VString name;
    language->GetOnErrorCallback(name);
    champvar result[1];
    BuildEmptyCV(kCV_Undefined, 0, result[0]);
    language->ExecuteRunnableProjectMethod(name, 0, result);
    effcv(result[0]);
  }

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
  std::map<std::string, sLONG> fIDs;
  std::map<sLONG, vkit::VRefPtr<VQ7Tokens>> fCode;
};

inline IQ7Database* TokenMethod::GetDatabase() const { return fDatabase; }

}  // namespace q7::test
