// The lock set of a code command against another designer's locks.
#include <gtest/gtest.h>

#include <chrono>

#include "language/code/naming/VMethodResourcesUserLock.h"
#include "language/code/tests/naming/CodeStoreFixture.h"

namespace q7::test {
namespace {

using vkit::VRefPtr;
using vkit::VString;

VRefPtr<VCodeDescriptor> Method(VQ7Database* db, int32_t id) {
  return vkit::AdoptRef<VCodeDescriptor>(new VProjectMethodDesc(db, id));
}

TEST_F(CodeStore, LocksOfAnotherDesigner) {
  const int other = 0, me = 0;
  const VRefPtr<VCodeDescriptor> a = Method(fDatabase.get(), 11), b = Method(fDatabase.get(), 12),
                                 none = Method(fDatabase.get(), 0);
  // Another designer edits method 12.
  VRefPtr<VQ7UserLock> held =
      VQ7UserLockManager::Acquire({{fDatabase.get(), EUserLockKind::Method, 12}}, &other, 0);
  ASSERT_TRUE(held);
  {
    VMethodResourcesUserLock locks(fDatabase.get(), &me, GetUserLockOptions(eAccess_FailAtOnce));
    EXPECT_FALSE(locks.AcquireMultipleMethods({none.Get()}));  // nothing to lock
    // All or none: 11 stays free when 12 is refused.
    EXPECT_FALSE(locks.AcquireMultipleMethods({a.Get(), b.Get()}));
    EXPECT_EQ(nullptr, VQ7UserLockManager::GetHolder({fDatabase.get(), EUserLockKind::Method, 11}));
    EXPECT_TRUE(locks.AcquireMethod(a.Get()));
    EXPECT_TRUE(locks.AcquireMethod(a.Get()));  // held already: asked once
    EXPECT_FALSE(locks.AcquireMethod(b.Get()));
    EXPECT_FALSE(locks.AcquireMethod(none.Get()));
    EXPECT_TRUE(locks.AcquireMultipleMethods({a.Get()}));
    EXPECT_FALSE(locks.AcquireMultipleMethods({a.Get()}));  // a second multiple lock is refused
    EXPECT_EQ(&me, VQ7UserLockManager::GetHolder({fDatabase.get(), EUserLockKind::Method, 11}));
  }
  // The set gave everything back.
  EXPECT_EQ(nullptr, VQ7UserLockManager::GetHolder({fDatabase.get(), EUserLockKind::Method, 11}));

  // Waiting ends when the process is asked to stop, well before the holder lets go.
  bool aborting = false;
  int asked = 0;
  VMethodResourcesUserLock waiting(fDatabase.get(), &me, GetUserLockOptions(eAccess_Wait), [&] {
    if (++asked == 3) aborting = true;
    return aborting;
  });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(waiting.AcquireMethod(b.Get()));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(aborting);

  // Once released, a waiting set gets it.
  held = VRefPtr<VQ7UserLock>();
  VMethodResourcesUserLock after(fDatabase.get(), &me, GetUserLockOptions(eAccess_Wait));
  EXPECT_TRUE(after.AcquireMethod(b.Get()));
  EXPECT_EQ(0u, GetUserLockOptions(7));
}

TEST_F(CodeStore, LocksToCreateCode) {
  const int me = 0, other = 0;
  VMethodResourcesUserLock locks(fDatabase.get(), &me, 0);
  const struct {
    const char* path;
    EUserLockKind kind;
  } cases[] = {{"New", EUserLockKind::ProjectMethodList},
               {"[databaseMethod]/onExit", EUserLockKind::DatabaseMethodList},
               {"[trigger]/T", EUserLockKind::DatabaseParameters}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const VMethodPath path{VString(c.path)};
    VRefPtr<VCodeDescriptor> code = Method(fDatabase.get(), 0);
    VRefPtr<VQ7UserLock> held = VQ7UserLockManager::Acquire({{fDatabase.get(), c.kind, 0}}, &other, 0);
    VMethodResourcesUserLock refused(fDatabase.get(), &me, 0);
    EXPECT_FALSE(AcquireRequiredResourcesToCreateMethod(path, code.Get(), refused));
    held = VRefPtr<VQ7UserLock>();
    EXPECT_TRUE(AcquireRequiredResourcesToCreateMethod(path, code.Get(), locks));
  }
  EXPECT_FALSE(AcquireRequiredResourcesToCreateMethod(VMethodPath(VString("///")), Method(fDatabase.get(), 0).Get(), locks));
}

}  // namespace
}  // namespace q7::test
