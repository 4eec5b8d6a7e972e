#include "language/code/naming/VMethodResourcesUserLock.h"

#include "data/VDBQ7TableProxy.h"
#include "database/VQ7StructureDatabase.h"
#include "database/catalogues/VFormList.h"

namespace q7 {

using vkit::VRefPtr;

uint32_t GetUserLockOptions(int32_t accessMode) {
  switch (accessMode) {
    case eAccess_Wait: return VQ7UserLockManager::kOptionWait;
    case eAccess_AskUser: return VQ7UserLockManager::kOptionAskUser;
    default: return VQ7UserLockManager::kOptionOneAttempt;
  }
}

VRefPtr<VQ7UserLock> VMethodResourcesUserLock::_Acquire(std::vector<UserLockKey> keys) {
  return VQ7UserLockManager::Acquire(keys, fOwner, fOptions, fStopWaiting);
}

bool VMethodResourcesUserLock::_Single(VRefPtr<VQ7UserLock>& slot, EUserLockKind kind) {
  if (slot) return true;
  if (!fDatabase) return false;
  slot = _Acquire({{fDatabase, kind, 0}});
  return bool(slot);
}

bool VMethodResourcesUserLock::_Keyed(std::map<int32_t, VRefPtr<VQ7UserLock>>& slots, EUserLockKind kind,
                                      int32_t id) {
  if (slots.count(id)) return true;
  if (!fDatabase) return false;
  VRefPtr<VQ7UserLock> lock = _Acquire({{fDatabase, kind, id}});
  if (!lock) return false;
  slots[id] = lock;
  return true;
}

bool VMethodResourcesUserLock::AcquireProjectMethodList() {
  return _Single(fProjectMethodList, EUserLockKind::ProjectMethodList);
}
bool VMethodResourcesUserLock::AcquireDatabaseParam() { return _Single(fDatabaseParam, EUserLockKind::DatabaseParameters); }
bool VMethodResourcesUserLock::AcquireDatabaseMethodList() {
  return _Single(fDatabaseMethodList, EUserLockKind::DatabaseMethodList);
}
bool VMethodResourcesUserLock::AcquireGroupManager() { return _Single(fGroups, EUserLockKind::GroupManager); }

bool VMethodResourcesUserLock::AcquireFormList(int32_t formListID) {
  return _Keyed(fFormLists, EUserLockKind::FormList, formListID);
}

bool VMethodResourcesUserLock::AcquireForm(const VFormInfo* form) {
  return form && _Keyed(fForms, EUserLockKind::Form, form->GetFormID());
}

bool VMethodResourcesUserLock::AcquireMethod(const VCodeDescriptor* code) {
  return code && code->GetCodeID() != 0 && _Keyed(fMethods, EUserLockKind::Method, code->GetCodeID());
}

bool VMethodResourcesUserLock::AcquireMultipleMethods(const std::vector<VCodeDescriptor*>& codes) {
  if (fMultipleMethods || !fDatabase) return false;
  std::vector<UserLockKey> keys;
  for (const VCodeDescriptor* code : codes)
    if (code && code->GetCodeID() != 0) keys.push_back({fDatabase, EUserLockKind::Method, code->GetCodeID()});
  if (keys.empty()) return false;
  fMultipleMethods = _Acquire(std::move(keys));
  return bool(fMultipleMethods);
}

bool AcquireRequiredResourcesToCreateMethod(const VMethodPath& path, VCodeDescriptor* code,
                                            VMethodResourcesUserLock& locks) {
  if (!code) return false;
  switch (path.GetKind()) {
    case ePath_ProjectMethod:
      return !path.GetName().IsNullOrEmpty() && locks.AcquireProjectMethodList();
    case ePath_ProjectForm:
    case ePath_TableForm: {
      if (path.GetName().IsNullOrEmpty() || (path.GetKind() == ePath_TableForm && !path.IsTableFormMethod()))
        return false;
      const VDBQ7TableProxy* table = code->GetAssociatedTable();
      auto* db = dynamic_cast<VQ7StructureDatabase*>(code->GetDatabase());
      const VFormList* forms = db ? db->GetTableFormList(table ? table->GetTableNo() : 0) : nullptr;
      const bool listLocked = forms && locks.AcquireFormList(forms->GetResID());
      if (!path.IsFormObjectMethod()) return listLocked;
      VRefPtr<VFormInfo> form = code->aRetainFormInfo();
      return locks.AcquireForm(form.Get());  // the form lock alone decides
    }
    case ePath_Trigger:
      return !path.GetTableName().IsNullOrEmpty() && locks.AcquireDatabaseParam();
    case ePath_DatabaseMethod:
      return !path.GetName().IsNullOrEmpty() && locks.AcquireDatabaseMethodList();
    default:
      return false;
  }
}

}  // namespace q7
