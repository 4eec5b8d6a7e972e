#include "tools/methodrun/VTextMethodsDatabase.h"

#include <algorithm>

#include "app/processes/IQ7MethodInfo.h"
#include "database/VQ7StructureDatabase.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "language/values/cell/ValueCell.h"

namespace q7::methodrun {

namespace {

class VTextMethodInfo : public IQ7MethodInfo {
 public:
  VTextMethodInfo(IQ7Database* database, sLONG id) : fDatabase(database), fID(id) {}
  IQ7Database* GetDatabase() const override { return fDatabase; }
  sLONG GetMethodID() const override { return fID; }
  uBYTE GetExecutionAttribute() const override { return 0; }

 private:
  IQ7Database* fDatabase;
  sLONG fID;
};

std::u16string_view UnitsOf(const vkit::VString& name) {
  return {name.GetCPointer(), size_t(std::max<vkit::VIndex>(name.GetLength(), 0))};
}

}  // namespace

bool VTextMethodsDatabase::AddMethod(const vkit::VString& name, VQ7Tokens* code) {
  if (!code || HasMethod(name)) return false;
  const sLONG id = sLONG(fCode.size()) + 1;
  fIDs.emplace(std::u16string(UnitsOf(name)), id);
  fCode.emplace_back(code);
  fInfos.push_back(vkit::AdoptRef<IQ7MethodInfo>(new VTextMethodInfo(this, id)));
  fNames.push_back(name);
  ++fStamp;
  return true;
}

VQ7Database* VTextMethodsDatabase::GetQ7Database() const {
  if (!fStore) {
    std::string error;
    fStore = CodeStore::Create(fStoreBase, error);
    if (!fStore) return nullptr;
    for (size_t i = 0; i < fCode.size(); ++i) fStore->AddMethod(fNames[i], *fCode[i]);
  }
  return fStore->GetDatabase();
}

bool VTextMethodsDatabase::HasMethod(const vkit::VString& name) const { return fIDs.find(UnitsOf(name)) != fIDs.end(); }

void VTextMethodsDatabase::ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD) {
  static_cast<VDBLanguageContext*>(context)->ExecuteOnErrorCallbackMethod();
}

vkit::VRefCountedObject* VTextMethodsDatabase::RetainMethodCode(sLONG id, const VQ7Tokens** outTokens,
                                                                sWORD* outError) {
  if (id < 1 || size_t(id) > fCode.size()) {
    *outError = kErrQ7_MethodNotFound;
    return nullptr;
  }
  VQ7Tokens* code = fCode[size_t(id) - 1].Get();
  *outTokens = code;
  code->Retain();
  return code;
}

IQ7MethodInfo* VTextMethodsDatabase::RetainRunnableMethodInfo(const vkit::VString& name) {
  const std::u16string_view units = UnitsOf(name);
  if (!fLastFound || std::u16string_view(fLastFound->first) != units) {
    auto it = fIDs.find(units);
    if (it == fIDs.end()) return nullptr;
    fLastFound = &*it;
  }
  IQ7MethodInfo* info = fInfos[size_t(fLastFound->second) - 1].Get();
  info->Retain();
  return info;
}

}  // namespace q7::methodrun
