#include "platform/dbq7/CDBQ7Context.h"

#include "platform/dbq7/CDBQ7BaseContext.h"

namespace vkit {

CDBQ7Context::~CDBQ7Context() {
  for (auto& [base, bc] : fBaseContexts) bc->_DetachOwner();
}

CDBQ7BaseContext* CDBQ7Context::RetainDataBaseContext(CDBQ7Base* base, bool create) {
  if (!base) return nullptr;
  std::lock_guard<std::mutex> lock(fMutex);
  auto it = fBaseContexts.find(base);
  if (it == fBaseContexts.end()) {
    if (!create) return nullptr;
    it = fBaseContexts.emplace(base, AdoptRef(new CDBQ7BaseContext(base, this))).first;
  }
  it->second->Retain();
  return it->second.Get();
}

void CDBQ7Context::SetExtraData(std::vector<std::pair<VString, VString>> data) {
  std::lock_guard<std::mutex> lock(fMutex);
  fExtra = std::move(data);
}

std::vector<std::pair<VString, VString>> CDBQ7Context::GetExtraData() const {
  std::lock_guard<std::mutex> lock(fMutex);
  return fExtra;
}

}  // namespace vkit
