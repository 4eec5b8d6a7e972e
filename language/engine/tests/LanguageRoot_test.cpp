#include <gtest/gtest.h>

#include "app/processes/VQ7SemaphoreList.h"
#include "language/engine/context/VDBLanguageContext_modeinterp.h"
#include "platform/bedrock/tasks/VSyncEvent.h"
#include "platform/bedrock/tasks/VTask.h"

namespace q7 {
namespace {

TEST(LanguageRoot, ContextIDsCarryTheRootAndLookupsFollowTheProcessRules) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  auto other = vkit::AdoptRef(new VDBLanguageRoot(true));
  auto a = vkit::AdoptRef(root->CreateContext(nullptr, nullptr, "en"));
  auto b = vkit::AdoptRef(root->CreateContext(nullptr, nullptr, "en"));
  auto c = vkit::AdoptRef(other->CreateContext(nullptr, nullptr, "en"));
  ASSERT_TRUE(a && b && c);
  EXPECT_EQ(a->GetContextID() & 0x3FF, root->GetRootNumber() & 0x3FF);
  EXPECT_NE(a->GetContextID(), b->GetContextID());
  EXPECT_EQ(b->GetContextID() >> 10, (a->GetContextID() >> 10) + 1);

  EXPECT_EQ(root->GetLanguageContextByID(a.Get(), b->GetContextID(), false), b.Get());
  EXPECT_EQ(root->GetLanguageContextByID(a.Get(), b->GetContextID(), true), a.Get());  // earliest of the root
  EXPECT_EQ(root->GetLanguageContextByID(a.Get(), c->GetContextID(), false), nullptr);  // another registry
  EXPECT_EQ(root->GetLanguageContextByID(a.Get(), 0xFFFFFC00u | (root->GetRootNumber() & 0x3FF), true), a.Get());

  uint32_t gone = a->GetContextID();
  a.Clear();
  EXPECT_EQ(root->GetLanguageContextByID(b.Get(), gone, false), nullptr);
  EXPECT_EQ(root->GetLanguageContextByID(b.Get(), gone, true), b.Get());
}

TEST(LanguageRoot, PreemptiveContextsReachOnlyTheirOwnProcess) {
  auto root = vkit::AdoptRef(new VDBLanguageRoot(true));
  auto cooperative = vkit::AdoptRef(root->CreateContext(nullptr, nullptr, "en"));
  VDBLanguageContext* seenByPreemptive = cooperative.Get();
  VDBLanguageContext* ownByID = nullptr;
  VDBLanguageContext* ownByRoot = cooperative.Get();
  uint32_t preemptiveID = 0;
  VDBLanguageContext* preemptiveSeenByCooperative = cooperative.Get();
  auto task = vkit::AdoptRef(new vkit::VTask("p", vkit::eTaskKindPreemptive, [&](vkit::VTask*) {
    auto mine = vkit::AdoptRef(root->CreateContext(nullptr, nullptr, "en"));
    preemptiveID = mine->GetContextID();
    seenByPreemptive = root->GetLanguageContextByID(mine.Get(), cooperative->GetContextID(), false);
    ownByID = root->GetLanguageContextByID(mine.Get(), preemptiveID, false);
    ownByRoot = root->GetLanguageContextByID(mine.Get(), preemptiveID, true);
    preemptiveSeenByCooperative = root->GetLanguageContextByID(cooperative.Get(), preemptiveID, false);
    return 0;
  }));
  ASSERT_EQ(task->Run(), vkit::VE_OK);
  ASSERT_TRUE(task->WaitForDeath(10000));
  EXPECT_EQ(seenByPreemptive, nullptr);
  EXPECT_NE(ownByID, nullptr);
  EXPECT_EQ(ownByRoot, nullptr);
  EXPECT_EQ(preemptiveSeenByCooperative, nullptr);
}

TEST(LanguageRoot, ComponentRootsShareTheHostsStateButNotItsSemaphores) {
  auto host = vkit::AdoptRef(CreateLanguageRootForDatabase(nullptr, nullptr, true, true));
  auto component = vkit::AdoptRef(CreateLanguageRootForDatabase(nullptr, host.Get(), true, false));
  ASSERT_TRUE(host && component);
  EXPECT_EQ(component->GetParentOwner(), host.Get());
  EXPECT_EQ(host->GetRoot_interpreted()->GetParentOwner(), host.Get());
  EXPECT_EQ(component->GetInterprocessVariables(), host->GetInterprocessVariables());
  EXPECT_EQ(host->GetRoot_interpreted()->GetInterprocessVariables(), host->GetInterprocessVariables());
  ASSERT_TRUE(host->GetSemaphoreList() && component->GetSemaphoreList());
  EXPECT_NE(component->GetSemaphoreList(), host->GetSemaphoreList());
  EXPECT_EQ(host->GetRoot_interpreted()->GetSemaphoreList(), host->GetSemaphoreList());  // found through its owner
  host->SetEpsilon(1e-3);
  EXPECT_DOUBLE_EQ(host->GetRoot_interpreted()->GetEpsilon(), 1e-3);

  EXPECT_EQ(host->GetNamedSetList(false), nullptr);
  SetSlotFactory(ESlot::NamedSets, [] { return new vkit::VRefCountedObject; });
  vkit::VRefCountedObject* sets = component->GetNamedSetList(true);
  EXPECT_NE(sets, nullptr);
  EXPECT_EQ(host->GetNamedSetList(false), sets);
  SetSlotFactory(ESlot::NamedSets, nullptr);

  auto context = vkit::AdoptRef(host->CreateContext(nullptr, nullptr, "en"));
  host->SetAssertEnabledAllContexts(false);
  EXPECT_FALSE(context->IsAssertEnabled());
  auto later = vkit::AdoptRef(component->CreateContext(nullptr, context.Get()));
  EXPECT_FALSE(later->IsAssertEnabled());
}

}  // namespace
}  // namespace q7
