// An engine context: one per process of the program. It owns one base context per base
// it works with, carries an identifier, the program's language context and descriptive
// data (user, machine, process) shown to others who find a record locked.
#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/dbq7/CDBQ7BaseContext.h"
#include "platform/dbq7/DBQ7Types.h"

namespace vkit {

class CDBQ7Base;
class CDBQ7BaseContext;

class CDBQ7Context : public VRefCountedObject {
 public:
  explicit CDBQ7Context(const VUUID& id) : fID(id) {}
  ~CDBQ7Context() override;

  const VUUID& GetID() const { return fID; }
  // The context's base context for a base, made when missing; retained for the caller.
  CDBQ7BaseContext* RetainDataBaseContext(CDBQ7Base* base, bool create = true);
  void SetLanguageContext(void* languageContext) { fLanguageContext = languageContext; }
  void* GetLanguageContext() const { return fLanguageContext; }
  void SetExtraData(std::vector<std::pair<VString, VString>> data);
  std::vector<std::pair<VString, VString>> GetExtraData() const;

 private:
  VUUID fID;
  void* fLanguageContext = nullptr;
  mutable std::mutex fMutex;
  std::vector<std::pair<VString, VString>> fExtra;
  std::map<CDBQ7Base*, VRefPtr<CDBQ7BaseContext>> fBaseContexts;
};

}  // namespace vkit
