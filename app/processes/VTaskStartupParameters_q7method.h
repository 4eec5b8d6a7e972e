// The start parameter of a process that runs a project method: the method (retained) and
// its database.
#pragma once

#include "app/processes/IQ7MethodInfo.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/values/VUUID.h"

namespace q7 {

class VTaskStartupParameters_q7method : public vkit::VRefCountedObject {
 public:
  // The remote user is not kept.
  VTaskStartupParameters_q7method(IQ7MethodInfo* method, vkit::IRefCountable* remoteUser)
      : fDatabase(method ? method->GetDatabase() : nullptr), fMethod(method) {}

  IQ7Database* GetDatabase() const { return fDatabase; }
  vkit::VRefPtr<IQ7MethodInfo> RetainMethodInfo() const { return fMethod; }

 private:
  IQ7Database* fDatabase;
  vkit::sWORD fReserved = 0;
  vkit::VRefPtr<IQ7MethodInfo> fMethod;
  vkit::VUUID fUUID;
};

}  // namespace q7
