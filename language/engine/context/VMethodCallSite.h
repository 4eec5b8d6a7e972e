// What a call by name in compiled code keeps about the method it found: the method's
// number and loaded code, kept while the language database's method stamp is the one it
// was found under (ILanguageDatabase::GetMethodsStamp). Only a method that needs nothing
// checked at each call is kept (see VDBLanguageContext::ExecuteRunnableProjectMethod).
#pragma once

#include <cstdint>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

class VQ7Tokens;

struct VMethodCallSite {
  // Sites live in code plans, which every context of a thread shares: what a site keeps is
  // good for the root (database) that found it only.
  uint32_t fRoot = 0;   // the root number
  uint64_t fStamp = 0;  // 0: nothing kept
  int32_t fMethodID = 0;
  vkit::VRefPtr<vkit::VRefCountedObject> fKeeper;  // keeps fCode alive
  const VQ7Tokens* fCode = nullptr;

  void Reset() {
    fRoot = 0;
    fStamp = 0;
    fMethodID = 0;
    fCode = nullptr;
    fKeeper.Clear();
  }
};

}  // namespace q7
