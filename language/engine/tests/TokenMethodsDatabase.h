// A database whose project methods are token lines (TokenLines.h), for tests that run
// methods through the real language root, contexts and catalogue.
#pragma once

#include <map>
#include <set>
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
    ++fStamp;  // a name may now find another method
  }
  // A method's code, to edit in place.
  VQ7Tokens* Code(const std::string& name) { return fCode.at(fIDs.at(name)).Get(); }
  // The name the code was last added under ("" when another code has it now).
  std::string NameOf(const VQ7Tokens* code) const {
    for (const auto& [name, id] : fIDs)
      if (fCode.at(id).Get() == code) return name;
    return "";
  }
  // 0 makes every call look its method up again.
  void SetStampKept(bool kept) { fStampKept = kept; }
  // The current user may not run the method (a change of rights: the stamp changes).
  void Refuse(const std::string& name) {
    fRefused.insert(fIDs.at(name));
    ++fStamp;
  }
  bool IsMethodAllowed(const IQ7MethodInfo* method) const override {
    return fRefused.count(method->GetMethodID()) == 0;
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
  const uint64_t* GetMethodsStampCell() const override { return fStampKept ? &fStamp : nullptr; }
  IQ7MethodInfo* RetainRunnableMethodInfo(const vkit::VString& name) override {
    ++fLookups;
    auto it = fIDs.find(name.ToUTF8());
    return it == fIDs.end() ? nullptr : new TokenMethod(this, it->second);
  }

  // Lookups by name so far.
  int fLookups = 0;

 private:
  bool fUnicode;
  bool fStampKept = true;
  uint64_t fStamp = 1;
  std::map<std::string, sLONG> fIDs;
  std::map<sLONG, vkit::VRefPtr<VQ7Tokens>> fCode;
  std::set<sLONG> fRefused;
};

}  // namespace q7::test
