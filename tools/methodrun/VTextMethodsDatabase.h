// A database made of nothing but project methods, each given as token lines under its
// name: what the method runner opens to run method files in a fresh process. It has no
// structure, no database methods and no components; its error method is the project
// method the context installs by name.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/processes/IQ7Database.h"
#include "app/processes/IQ7MethodInfo.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "tools/methodrun/CodeStore.h"

namespace q7::methodrun {

class VTextMethodsDatabase : public IQ7Database, public ILanguageDatabase {
 public:
  // False when a method of that name is already there.
  bool AddMethod(const vkit::VString& name, VQ7Tokens* code);
  bool HasMethod(const vkit::VString& name) const;

  bool WithUnicodeLanguage() const override { return true; }
  bool IsHostDatabaseRemote() const override { return false; }
  bool HasCompiledRoot() const override { return false; }
  bool IsCompiledMethodThreadSafe(sLONG) const override { return false; }
  bool IsDatabaseMethodDefined(sWORD) const override { return false; }
  void ExecuteDatabaseMethod(IQ7LanguageContext*, sWORD, IQ7ParameterList*) override {}
  void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext*, sWORD, const std::vector<sLONG>&) override {}
  void ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD code) override;

  vkit::VRefCountedObject* RetainMethodCode(sLONG id, const VQ7Tokens** outTokens, sWORD* outError) override;
  IQ7MethodInfo* RetainRunnableMethodInfo(const vkit::VString& name) override;
  const uint64_t* GetMethodsStampCell() const override { return &fStamp; }
  // The code commands' view: a structure holding the same methods, made on first use.
  VQ7Database* GetQ7Database() const override;
  // The base the store is made in (a run's data file), before first use; none: its own.
  void SetCodeStoreBase(vkit::CDBQ7Base* base) { fStoreBase = base; }

 private:
  // Looked up at every call: by the name's UTF-16 units as they stand, without conversion.
  std::map<std::u16string, sLONG, std::less<>> fIDs;
  // The entry found last: a method calling itself, or a loop calling one method, asks for
  // the same name again (entries are never removed, so it stays valid).
  mutable const std::pair<const std::u16string, sLONG>* fLastFound = nullptr;
  uint64_t fStamp = 1;  // a method added changes what a name finds
  std::vector<vkit::VRefPtr<VQ7Tokens>> fCode;                 // by ID - 1
  std::vector<vkit::VRefPtr<IQ7MethodInfo>> fInfos;            // by ID - 1, handed out retained
  std::vector<vkit::VString> fNames;                            // by ID - 1
  vkit::CDBQ7Base* fStoreBase = nullptr;
  mutable std::unique_ptr<CodeStore> fStore;
};

}  // namespace q7::methodrun
