// User locks on design objects (the project method list, a form list, a form, a method,
// the database methods and parameters, the explorer groups): what keeps two designers,
// or a designer and a running command, from changing the same object at once. Locks are
// held by an owner (a process) within this program; a lock set is released with its last
// reference. Servers and remote clients do not share these locks yet.
#pragma once

#include <functional>
#include <vector>

#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

class VQ7Database;

enum class EUserLockKind : int32_t {
  ProjectMethodList = 1,
  DatabaseMethodList,
  DatabaseParameters,
  FormList,
  Form,
  Method,
  GroupManager,
};

struct UserLockKey {
  const VQ7Database* fDatabase;
  EUserLockKind fKind;
  int32_t fID;
  bool operator<(const UserLockKey& o) const {
    if (fDatabase != o.fDatabase) return fDatabase < o.fDatabase;
    if (fKind != o.fKind) return fKind < o.fKind;
    return fID < o.fID;
  }
  bool operator==(const UserLockKey& o) const = default;
};

// Held locks, given back when the last reference goes.
class VQ7UserLock : public vkit::VRefCountedObject {
 public:
  const std::vector<UserLockKey>& GetKeys() const { return fKeys; }

 protected:
  ~VQ7UserLock() override;

 private:
  friend class VQ7UserLockManager;
  explicit VQ7UserLock(std::vector<UserLockKey> keys) : fKeys(std::move(keys)) {}
  std::vector<UserLockKey> fKeys;
};

class VQ7UserLockManager {
 public:
  // Lock options: what happens while another owner holds one of the objects.
  static constexpr uint32_t kOptionOneAttempt = 0;
  static constexpr uint32_t kOptionAskUser = 1;   // no dialog layer yet: one attempt
  static constexpr uint32_t kOptionWait = 2;      // retry after 500 ms, then every 1000 ms

  // Takes every key for the owner, all or none: an object the owner already holds counts
  // as taken again. While waiting, stopWaiting (may be empty) is asked before each new
  // attempt: true gives up. Null when refused.
  static vkit::VRefPtr<VQ7UserLock> Acquire(const std::vector<UserLockKey>& keys, const void* owner, uint32_t options,
                                            const std::function<bool()>& stopWaiting = {});
  // The owner holding the object, null when free.
  static const void* GetHolder(const UserLockKey& key);
};

}  // namespace q7
