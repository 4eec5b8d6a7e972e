// The named semaphores of a database, shared by all its processes, cooperative and
// preemptive. Names are plain (without the "$" of local names) and compared strictly.
#pragma once

#include <map>
#include <vector>

#include "app/processes/VQ7Semaphore.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7SemaphoreList : public vkit::VRefCountedObject {
 public:
  // True when created for the owner by this call or already the owner's. Never waits.
  bool SetSemaphore(const vkit::VString& name, vkit::sLONG owner);
  // The same, waiting up to timeoutMs while another owner holds it.
  bool SetSemaphoreWithTimeout(const vkit::VString& name, vkit::sLONG owner, vkit::sLONG timeoutMs);
  // Removes the owner's semaphore and wakes its waiters; false for another owner's or none.
  bool ClearSemaphore(const vkit::VString& name, vkit::sLONG owner);
  // Whether it exists; its owner (0 when it does not) in outOwner.
  bool GetSemaphoreOwner(const vkit::VString& name, vkit::sLONG* outOwner);
  // Removes every semaphore of the owner (its process ended) and wakes their waiters.
  void AbortSemaphoresByOwner(vkit::sLONG owner);
  void GetSemaphoreNames(std::vector<vkit::VString>& outNames);
  // Changes whenever semaphores may have changed (the debugger's watch reloads then).
  vkit::sLONG GetStamp();

 private:
  struct StrictLess {
    bool operator()(const vkit::VString& a, const vkit::VString& b) const { return a.CompareToString(b, true) < 0; }
  };
  // Under fLock: the recycled semaphore when nobody else holds it, else a new one.
  vkit::VRefPtr<VQ7Semaphore> _AllocateNewSemaphore(vkit::sLONG owner);

  std::map<vkit::VString, vkit::VRefPtr<VQ7Semaphore>, StrictLess> fSemaphores;
  vkit::VRefPtr<VQ7Semaphore> fRecycled;
  vkit::VCriticalSection fLock;
  vkit::sLONG fStamp = 0;
};

}  // namespace q7
