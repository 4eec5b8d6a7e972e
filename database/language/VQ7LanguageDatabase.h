// An open database that runs the language: the process layer's database and the
// language's view of it on one object. Method code comes from the structure's 'CCQ7'
// resources; a call by name finds its method in the kind's order (own catalogue, then
// what the host and the components share); each component gets a language root of its own
// and, in each process, a context beside the host's.
#pragma once

#include "app/processes/IQ7Database.h"
#include "database/VQ7StructureDatabase.h"
#include "language/engine/context/ILanguageDatabase.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VDBLanguageRoot;

class VQ7LanguageDatabase : public IQ7Database, public ILanguageDatabase, public VQ7StructureDatabase {
 public:
  using VQ7StructureDatabase::VQ7StructureDatabase;
  ~VQ7LanguageDatabase() override;

  // The database's language root, made on first request (the host's root as parent for a
  // component).
  VDBLanguageRoot* GetLanguageRoot();

  // --- VQ7Database
  IQ7Database* GetProcessDatabase() override { return this; }

  // Stores a method's code: 0 or the container's result. A stored code changes what calls
  // find (and makes compiled code out of date).
  vkit::sWORD SaveTokens(vkit::sLONG methodID, const VQ7Tokens* tokens);

  // --- IQ7Database
  bool WithUnicodeLanguage() const override { return true; }
  bool IsHostDatabaseRemote() const override { return fHost ? fHost->IsRemote() : IsRemote(); }
  bool HasCompiledRoot() const override { return false; }
  bool IsCompiledMethodThreadSafe(vkit::sLONG) const override { return false; }
  bool IsDatabaseMethodDefined(vkit::sWORD method) const override {
    return VQ7StructureDatabase::IsDatabaseMethodDefined(method);
  }
  void ExecuteDatabaseMethod(IQ7LanguageContext* context, vkit::sWORD method, IQ7ParameterList* parameters) override;
  void ExecuteDatabaseMethodWithLongs(IQ7LanguageContext* context, vkit::sWORD method,
                                      const std::vector<vkit::sLONG>& parameters) override;
  void ExecuteOnErrorCallback(IQ7LanguageContext* context, vkit::sWORD code) override;

  // --- ILanguageDatabase
  vkit::VRefCountedObject* RetainMethodCode(vkit::sLONG methodID, const VQ7Tokens** outTokens,
                                           vkit::sWORD* outError) override;
  IQ7MethodInfo* RetainRunnableMethodInfo(const vkit::VString& name) override;
  bool IsMethodRemoved(const IQ7MethodInfo* method) const override;
  bool IsExecutedOnServer(const IQ7MethodInfo* method) const override;
  const uint64_t* GetMethodsStampCell() const override;
  VQ7Database* GetQ7Database() const override { return const_cast<VQ7LanguageDatabase*>(this); }
  VCodeDescriptor* RetainRunCodeDescriptor(vkit::sLONG codeID) const override;
  vkit::sLONG GetComponentCount() const override { return CountComponents(); }
  VDBLanguageContext* CreateComponentContext(vkit::sLONG n, void* baseContext, VDBLanguageContext* parent) override;

 private:
  vkit::VRefPtr<VDBLanguageRoot> fRoot;
};

}  // namespace q7
