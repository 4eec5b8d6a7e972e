// The user locks one code command holds while it changes code: each taken at most once,
// all given back when the set is destroyed.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "database/VQ7UserLockManager.h"
#include "language/code/naming/VCodeDescriptor.h"

namespace q7 {

class VFormInfo;
class VFormList;

// The process's way of meeting an object another designer holds: 0 fail at once, 1 wait,
// 2 ask the user.
enum EMethodAccessMode : int32_t { eAccess_FailAtOnce = 0, eAccess_Wait = 1, eAccess_AskUser = 2 };
uint32_t GetUserLockOptions(int32_t accessMode);

class VMethodResourcesUserLock {
 public:
  // owner: the process taking the locks; stopWaiting ends a wait (the process aborting).
  VMethodResourcesUserLock(VQ7Database* database, const void* owner, uint32_t options,
                           std::function<bool()> stopWaiting = {})
      : fDatabase(database), fOwner(owner), fOptions(options), fStopWaiting(std::move(stopWaiting)) {}
  VMethodResourcesUserLock(const VMethodResourcesUserLock&) = delete;
  VMethodResourcesUserLock& operator=(const VMethodResourcesUserLock&) = delete;

  bool AcquireProjectMethodList();
  bool AcquireDatabaseParam();
  bool AcquireDatabaseMethodList();
  bool AcquireFormList(int32_t formListID);
  bool AcquireForm(const VFormInfo* form);
  bool AcquireMethod(const VCodeDescriptor* code);
  // All the existing code of the descriptors in one request; false when a multiple lock
  // is already held or nothing is to be locked.
  bool AcquireMultipleMethods(const std::vector<VCodeDescriptor*>& codes);
  bool AcquireGroupManager();

 private:
  vkit::VRefPtr<VQ7UserLock> _Acquire(std::vector<UserLockKey> keys);
  bool _Single(vkit::VRefPtr<VQ7UserLock>& slot, EUserLockKind kind);
  bool _Keyed(std::map<int32_t, vkit::VRefPtr<VQ7UserLock>>& slots, EUserLockKind kind, int32_t id);

  VQ7Database* fDatabase;
  const void* fOwner;
  uint32_t fOptions;
  std::function<bool()> fStopWaiting;
  vkit::VRefPtr<VQ7UserLock> fProjectMethodList, fDatabaseParam, fDatabaseMethodList, fMultipleMethods, fGroups;
  std::map<int32_t, vkit::VRefPtr<VQ7UserLock>> fFormLists, fForms, fMethods;
};

// The locks creating the code of a path needs (its descriptor resolved for code that may
// not exist yet).
bool AcquireRequiredResourcesToCreateMethod(const VMethodPath& path, VCodeDescriptor* code,
                                            VMethodResourcesUserLock& locks);

}  // namespace q7
