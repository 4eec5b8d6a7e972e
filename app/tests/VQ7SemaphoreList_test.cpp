#include "ProcessTestSupport.h"

#include "app/processes/Q7SemaphoreEntryPoints.h"

namespace q7test {

class SemaphoreTest : public ProcessTest {
 protected:
  void SetUp() override {
    ProcessTest::SetUp();
    IQ7DatabaseApplication::SetRunning(&fApp);
  }
  VQ7SemaphoreList& List() { return fApp.fDatabase.fSemaphores; }
  // A process with a language context running body with that context.
  sLONG StartWithContext(const char* name, bool preemptive, std::function<void(VQ7TaskConcrete*, IQ7LanguageContext*)> body) {
    return Start(name, [body](VQ7TaskConcrete* p) { body(p, p->RetainLanguageContext().Get()); },
                 kStartFlag_LanguageContexts | (preemptive ? kStartFlag_Preemptive : 0));
  }
};

TEST_F(SemaphoreTest, ThreadsAndFibersExcludeEachOther) {
  std::atomic<sLONG> inside{0}, overlaps{0}, taken{0}, finished{0};
  constexpr sLONG kRounds = 30;
  auto body = [&](VQ7TaskConcrete* p, IQ7LanguageContext* context) {
    sLONG me = p->GetProcessNumber();
    for (sLONG i = 0; i < kRounds; ++i) {
      if (!sema_SetSemaphoreWithTimeout(context, VString("shared"), me, 5000)) continue;
      if (inside.fetch_add(1) != 0) ++overlaps;
      ++taken;
      if (p->IsPreemptive())
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      else
        VTaskMgr::Get()->YieldNow();  // let the other fiber try meanwhile
      inside.fetch_sub(1);
      EXPECT_TRUE(sema_ClearSemaphore(context, VString("shared"), me));
      VTaskMgr::Get()->YieldNow();
    }
    ++finished;
  };
  for (int i = 0; i < 4; ++i) StartWithContext("thread", true, body);
  for (int i = 0; i < 2; ++i) StartWithContext("fiber", false, body);
  ASSERT_TRUE(RunUntil([&] { return finished == 6; }, 20000));
  EXPECT_EQ(overlaps, 0);
  EXPECT_EQ(taken, 6 * kRounds);
  sLONG owner = -1;
  EXPECT_FALSE(List().GetSemaphoreOwner(VString("shared"), &owner));
  EXPECT_EQ(owner, 0);
}

TEST_F(SemaphoreTest, AnEndingOwnerReleasesItsSemaphoresAndWakesTheWaiters) {
  std::atomic<bool> holderHas{false}, release{false};
  std::atomic<sLONG> waiterResult{-1};
  sLONG holder = StartWithContext("holder", false, [&](VQ7TaskConcrete* p, IQ7LanguageContext* c) {
    holderHas = sema_SetSemaphore(c, VString("lock"), p->GetProcessNumber());
    while (!release) VTaskMgr::Get()->YieldNow();
  });  // ends without clearing it
  ASSERT_TRUE(RunUntil([&] { return holderHas.load(); }));
  StartWithContext("waiter", true, [&](VQ7TaskConcrete* p, IQ7LanguageContext* c) {
    auto start = std::chrono::steady_clock::now();
    bool got = sema_SetSemaphoreWithTimeout(c, VString("lock"), p->GetProcessNumber(), 10000);
    waiterResult = got && std::chrono::steady_clock::now() - start < std::chrono::seconds(5) ? 1 : 0;
  });
  sLONG owner = 0;
  EXPECT_TRUE(List().GetSemaphoreOwner(VString("lock"), &owner));
  EXPECT_EQ(owner, holder);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  release = true;
  ASSERT_TRUE(RunUntil([&] { return waiterResult.load() >= 0; }, 8000));
  EXPECT_EQ(waiterResult, 1);
}

TEST_F(SemaphoreTest, OwnerRetakesTimeOutsAndNames) {
  VRefPtr<TestContext> context = AdoptRef(new TestContext(&fApp.fDatabase, &List(), false));
  IQ7LanguageContext* c = context.Get();
  EXPECT_TRUE(sema_SetSemaphore(c, VString("a"), 3));
  EXPECT_TRUE(sema_SetSemaphore(c, VString("a"), 3));  // already its own
  EXPECT_FALSE(sema_SetSemaphore(c, VString("a"), 4));
  EXPECT_FALSE(sema_SetSemaphoreWithTimeout(c, VString("a"), 4, 0));  // no wait
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(sema_SetSemaphoreWithTimeout(c, VString("a"), 4, 50));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(40));
  EXPECT_TRUE(SemaphoreCommand(c, VString("a"), 4, -10));  // already taken
  EXPECT_TRUE(TestSemaphoreCommand(c, VString("$a")));      // "$a" is "a" on a local database
  EXPECT_FALSE(sema_ClearSemaphore(c, VString("a"), 4));  // another owner's
  sLONG stamp = List().GetStamp();
  EXPECT_TRUE(sema_ClearSemaphore(c, VString("a"), 3));   // one clear releases it
  EXPECT_GT(List().GetStamp(), stamp);
  EXPECT_FALSE(TestSemaphoreCommand(c, VString("a")));

  VString plain;
  EXPECT_EQ(sema_GetRangeFromDecoratedName(VString("$"), &plain), eSemaphoreLocal);
  EXPECT_TRUE(plain.IsEmpty());
  EXPECT_EQ(sema_GetRangeFromDecoratedName(VString(""), &plain), eSemaphoreGlobal);
  EXPECT_EQ(sema_GetRangeFromDecoratedName(VString("x$"), &plain), eSemaphoreGlobal);
  EXPECT_FALSE(sema_SetSemaphore(nullptr, VString("a"), 1));

  // A remote client without a server connection answers "not taken" for global names and
  // keeps local ones in its own list.
  VRefPtr<TestContext> remote = AdoptRef(new TestContext(&fApp.fDatabase, &List(), true));
  EXPECT_FALSE(sema_SetSemaphore(remote.Get(), VString("g"), 1));
  EXPECT_TRUE(sema_SetSemaphore(remote.Get(), VString("$g"), 1));
  std::vector<VString> names;
  List().GetSemaphoreNames(names);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].ToUTF8(), "g");
}

}  // namespace q7test
