#include "database/language/VQ7LanguageDatabase.h"

#include "app/processes/IQ7LanguageContext.h"
#include "database/resources/ResourceResults.h"
#include "language/code/naming/CodeResolution.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/calls/VLanguageParameterList.h"
#include "language/values/cell/ValueCell.h"

namespace q7 {

using namespace vkit;

VQ7LanguageDatabase::~VQ7LanguageDatabase() = default;

VDBLanguageRoot* VQ7LanguageDatabase::GetLanguageRoot() {
  if (!fRoot) {
    auto* host = static_cast<VQ7LanguageDatabase*>(fHost);  // components of a language database are too
    VDBLanguageRoot* parent = host ? host->GetLanguageRoot() : nullptr;
    fRoot = AdoptRef(CreateLanguageRootForDatabase(this, parent, true, false));
  }
  return fRoot.Get();
}

VRefCountedObject* VQ7LanguageDatabase::RetainMethodCode(sLONG methodID, const VQ7Tokens** outTokens,
                                                         sWORD* outError) {
  sWORD error = 0;
  VQ7Tokens* tokens = LoadTokens(this, methodID, &error);
  if (!tokens) {
    *outError = error ? error : kErrQ7_MethodNotFound;
    return nullptr;
  }
  *outTokens = tokens;
  return tokens;
}

sWORD VQ7LanguageDatabase::SaveTokens(sLONG methodID, const VQ7Tokens* tokens) {
  if (!tokens) return kRes_Refused;
  const sWORD err = tokens->WriteResource(this, methodID);
  if (err == 0) MethodsChanged();
  return err;
}

IQ7MethodInfo* VQ7LanguageDatabase::RetainRunnableMethodInfo(const VString& name) {
  VRefPtr<VMethodInfo> info = VQ7StructureDatabase::RetainRunnableMethodInfo(name);
  if (!info || !info->GetDatabase()) return nullptr;  // a method of a database that runs no language
  info->Retain();
  return info.Get();
}

bool VQ7LanguageDatabase::IsMethodRemoved(const IQ7MethodInfo* method) const {
  auto* info = dynamic_cast<const VMethodInfo*>(method);
  return info && info->GetRecord().IsTrashed();
}

bool VQ7LanguageDatabase::IsExecutedOnServer(const IQ7MethodInfo* method) const {
  auto* info = dynamic_cast<const VMethodInfo*>(method);
  return info && info->GetRecord().IsExecutedOnServer();
}

VCodeDescriptor* VQ7LanguageDatabase::RetainRunCodeDescriptor(sLONG codeID) const {
  return RetainCodeDescriptorOfCode(const_cast<VQ7LanguageDatabase*>(this), codeID);
}

const uint64_t* VQ7LanguageDatabase::GetMethodsStampCell() const { return VQ7StructureDatabase::GetMethodsStampCell(); }

VDBLanguageContext* VQ7LanguageDatabase::CreateComponentContext(sLONG n, void* baseContext, VDBLanguageContext* parent) {
  auto* component = dynamic_cast<VQ7LanguageDatabase*>(GetNthComponent(n));
  VDBLanguageRoot* root = component ? component->GetLanguageRoot() : nullptr;
  return root ? root->CreateContext(baseContext, parent) : nullptr;
}

void VQ7LanguageDatabase::ExecuteDatabaseMethod(IQ7LanguageContext* context, sWORD method,
                                                IQ7ParameterList* parameters) {
  auto* language = dynamic_cast<VDBLanguageContext*>(context);
  const sLONG methodID = GetDatabaseMethodID(method);
  if (!language || methodID == 0) return;
  // Cell 0 of the list receives the result; its other cells are $1...
  auto* list = dynamic_cast<VLanguageParameterList*>(parameters);
  champvar* cells = list ? list->GetCells() : nullptr;
  if (!cells) return ExecuteDatabaseMethodWithLongs(context, method, {});
  language->Execute(nullptr, nullptr, 0, 0, list->GetCount() - 1, cells, methodID);
}

void VQ7LanguageDatabase::ExecuteDatabaseMethodWithLongs(IQ7LanguageContext* context, sWORD method,
                                                         const std::vector<sLONG>& parameters) {
  auto* language = dynamic_cast<VDBLanguageContext*>(context);
  const sLONG methodID = GetDatabaseMethodID(method);
  if (!language || methodID == 0) return;
  std::vector<champvar> cells(parameters.size() + 1);
  BuildEmptyCV(kCV_Undefined, 0, cells[0]);
  for (size_t i = 0; i < parameters.size(); ++i) {
    BuildEmptyCV(kCV_Long, 0, cells[i + 1]);
    cells[i + 1].SetLong(parameters[i]);
  }
  language->Execute(nullptr, nullptr, 0, 0, sLONG(parameters.size()), cells.data(), methodID);
  for (champvar& cell : cells) effcv(cell);
}

void VQ7LanguageDatabase::ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD) {
  if (auto* language = dynamic_cast<VDBLanguageContext*>(context)) language->ExecuteOnErrorCallbackMethod();
}

}  // namespace q7
