#include "tools/methodrun/VTextMethodsDatabase.h"

#include "app/processes/IQ7MethodInfo.h"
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

}  // namespace

bool VTextMethodsDatabase::AddMethod(const vkit::VString& name, VQ7Tokens* code) {
  const std::string key = name.ToUTF8();
  if (fIDs.count(key) || !code) return false;
  const sLONG id = sLONG(fCode.size()) + 1;
  fIDs[key] = id;
  fCode[id] = vkit::VRefPtr<VQ7Tokens>(code);
  return true;
}

bool VTextMethodsDatabase::HasMethod(const vkit::VString& name) const { return fIDs.count(name.ToUTF8()) != 0; }

void VTextMethodsDatabase::ExecuteOnErrorCallback(IQ7LanguageContext* context, sWORD) {
  auto* language = static_cast<VDBLanguageContext*>(context);
  vkit::VString name;
  language->GetOnErrorCallback(name);
  champvar result[1];
  BuildEmptyCV(kCV_Undefined, 0, result[0]);
  language->ExecuteRunnableProjectMethod(name, 0, result);
  effcv(result[0]);
}

vkit::VRefCountedObject* VTextMethodsDatabase::RetainMethodCode(sLONG id, const VQ7Tokens** outTokens,
                                                                sWORD* outError) {
  auto it = fCode.find(id);
  if (it == fCode.end()) {
    *outError = kErrQ7_MethodNotFound;
    return nullptr;
  }
  *outTokens = it->second.Get();
  it->second->Retain();
  return it->second.Get();
}

IQ7MethodInfo* VTextMethodsDatabase::RetainRunnableMethodInfo(const vkit::VString& name) {
  auto it = fIDs.find(name.ToUTF8());
  return it == fIDs.end() ? nullptr : new VTextMethodInfo(this, it->second);
}

}  // namespace q7::methodrun
