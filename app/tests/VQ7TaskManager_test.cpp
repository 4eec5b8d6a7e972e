#include "ProcessTestSupport.h"

#include "app/processes/Q7ProcessQueries.h"

namespace q7test {

TEST_F(ProcessTest, NumbersAreReusedUniqueIDsGrowAndDeadNamesStay) {
  sLONG a = Start("one", IdleUntilKilled);
  sLONG b = Start("two", IdleUntilKilled);
  sLONG c = Start("three", IdleUntilKilled);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  EXPECT_EQ(c, 3);
  uLONG idA = GetQ7Task(a)->GetUniqueID(), idB = GetQ7Task(b)->GetUniqueID(), idC = GetQ7Task(c)->GetUniqueID();
  EXPECT_EQ(idB, idA + 1);
  EXPECT_EQ(idC, idB + 1);

  VRefPtr<VQ7TaskConcrete> two = GetQ7Task(b);
  two->Abort();
  ASSERT_TRUE(RunUntil([&] { return two->IsDead(); }));
  EXPECT_FALSE(GetQ7Task(2));  // found dead: forgotten, name kept
  VString name;
  GetTaskName(2, name);
  EXPECT_EQ(name.ToUTF8(), "two");

  sLONG d = Start("four", IdleUntilKilled);
  EXPECT_EQ(d, 2);
  EXPECT_EQ(GetQ7Task(d)->GetUniqueID(), idC + 1);
  GetTaskName(2, name);
  EXPECT_EQ(name.ToUTF8(), "four");
  EXPECT_EQ(FindQ7TaskByName(VString("FOUR")), 2);
  EXPECT_EQ(FindQ7TaskByName(VString("two")), 0);
}

TEST_F(ProcessTest, DeadProcessesAtTheEndLeaveTheTableWithoutTheirNames) {
  for (const char* n : {"a", "b", "c"}) Start(n, IdleUntilKilled);
  VRefPtr<VQ7TaskConcrete> b = GetQ7Task(2), c = GetQ7Task(3);
  b->Abort();
  c->Abort();
  ASSERT_TRUE(RunUntil([&] { return b->IsDead() && c->IsDead(); }));
  EXPECT_EQ(GetGreatestQ7TaskID(), 3);
  EXPECT_EQ(Start("d", IdleUntilKilled), 2);
  EXPECT_EQ(GetGreatestQ7TaskID(), 2);
  VString name;
  GetTaskName(3, name);
  EXPECT_TRUE(name.IsEmpty());
  GetTaskName(-4, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_FALSE(IsValidTaskID(0));
  EXPECT_FALSE(IsValidTaskID(99));
}

TEST_F(ProcessTest, AWaitedStartThatFailsGivesNoProcessAndFreesTheNumber) {
  fApp.fRefuseContexts = true;
  IQ7DatabaseApplication::SetRunning(&fApp);
  bool ran = false;
  uLONG id = 77;
  sLONG n = NewQ7Task([&](VQ7TaskConcrete*, IRefCountable*) -> sWORD { ran = true; return 0; }, 0, VString("x"),
                      kTaskType_NewProcess, kStartFlag_WaitForStart | kStartFlag_LanguageContexts, nullptr, &id);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(id, 0u);
  EXPECT_FALSE(ran);
  ASSERT_TRUE(RunUntil([&] { return CountActiveQ7Tasks() == 0; }));
  EXPECT_EQ(Start("next", IdleUntilKilled), 1);

  // The same start with contexts given succeeds and the creator sees the process running.
  fApp.fRefuseContexts = false;
  n = NewQ7Task([&](VQ7TaskConcrete* p, IRefCountable*) -> sWORD { IdleUntilKilled(p); return 0; }, 0,
                VString("y"), kTaskType_NewProcess, kStartFlag_WaitForStart | kStartFlag_LanguageContexts, nullptr, &id);
  EXPECT_EQ(n, 2);
  EXPECT_EQ(GetQ7Task(n)->GetStartState(), kStartState_Running);
  EXPECT_EQ(GetTaskuserForIndexAndID(n, id), GetQ7Task(n));
  EXPECT_FALSE(GetTaskuserForIndexAndID(n, id + 1));
}

TEST_F(ProcessTest, FreezeSleepAndWake) {
  sLONG n = Start("sleeper", IdleUntilKilled);
  VRefPtr<VQ7TaskConcrete> p = GetQ7Task(n);
  VTask* task = p->GetTask();

  FreezeQ7Task(n);
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == kUserState_Frozen; }));
  AwakeQ7Task(n);
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == 0; }));

  // A sleep asked of a frozen process wakes it, and it then sleeps for the new duration.
  FreezeQ7Task(n);
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == kUserState_Frozen; }));
  SleepQ7Task(n, 150);
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == kUserState_Sleeping; }));
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == 0; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));

  // Asked to sleep, then to freeze, before it looks: it freezes (one request, the last wins).
  p->AskToSleep(500);
  p->AskToFreeze();
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == kUserState_Frozen; }));
  AwakeQ7Task(n);
  ASSERT_TRUE(RunUntil([&] { return task->GetUserState() == 0; }));

  p->AskToSleep(0);  // nothing
  p->AskToSleep(-5);
  EXPECT_EQ(p->GetRequests(), 0);
}

TEST_F(ProcessTest, FreezeIsTakenBeforeAbortOneRequestPerCheck) {
  IQ7DatabaseApplication::SetRunning(&fApp);
  sLONG abortsAfterFirst = -1, requestsAfterFirst = -1, abortsAfterSecond = -1;
  sLONG n = NewQ7Task(
      [&](VQ7TaskConcrete* p, IRefCountable*) -> sWORD {
        auto context = p->RetainLanguageContext();
        auto* test = static_cast<TestContext*>(context.Get());
        p->AskToFreeze();
        p->Abort();  // the task is killed too, so the freeze does not wait
        p->CheckThingsToDo();
        abortsAfterFirst = test->fAborts;
        requestsAfterFirst = p->GetRequests();
        p->CheckThingsToDo();
        abortsAfterSecond = test->fAborts;
        return 0;
      },
      0, VString("p"), kTaskType_NewProcess, kStartFlag_LanguageContexts, nullptr);
  ASSERT_GT(n, 0);
  ASSERT_TRUE(RunUntil([&] { return abortsAfterSecond >= 0; }));
  EXPECT_EQ(abortsAfterFirst, 0);
  EXPECT_EQ(requestsAfterFirst, 1 << kRequestBit_Abort);
  EXPECT_EQ(abortsAfterSecond, 1);
}

TEST_F(ProcessTest, AbortWithoutLanguageContextKillsWithoutARequest) {
  sLONG n = Start("plain", IdleUntilKilled);
  VRefPtr<VQ7TaskConcrete> p = GetQ7Task(n);
  p->Abort();
  EXPECT_EQ(p->GetRequests(), 0);
  EXPECT_TRUE(p->GetTask()->IsDying());
  ASSERT_TRUE(RunUntil([&] { return p->IsDead(); }));
}

TEST_F(ProcessTest, PreemptiveProcessRunsOnItsOwnThread) {
  std::atomic<bool> onMainThread{true};
  std::atomic<sLONG> seenNumber{0};
  sLONG n = Start("thread", [&](VQ7TaskConcrete* p) {
    onMainThread = VTaskMgr::Get()->IsMainThread();
    seenNumber = GetCurrentThreadProcessNumber();
    while (!p->GetTask()->IsDying()) p->FreezeOrSleep(20);
  }, kStartFlag_Preemptive);
  ASSERT_TRUE(RunUntil([&] { return seenNumber.load() != 0; }));
  EXPECT_FALSE(onMainThread);
  EXPECT_EQ(seenNumber, n);
  EXPECT_TRUE(GetQ7Task(n)->IsPreemptive());
  EXPECT_EQ(GetCurrentThreadProcessNumber(), 0);
}

TEST_F(ProcessTest, LoginTokenOfTheCurrentProcessOrTheFirstThatHasOne) {
  auto token = AdoptRef(new VRefCountedObject);
  Start("a", IdleUntilKilled);
  sLONG b = Start("b", IdleUntilKilled);
  Start("c", IdleUntilKilled);
  EXPECT_FALSE(RetainCurrentLoginToken());
  GetQ7Task(b)->SetLoginToken(token.Get());
  EXPECT_EQ(RetainCurrentLoginToken().Get(), token.Get());  // from the main task: the first process with one
}

TEST(ProcessQueries, KillableTypesAndUserProcessCount) {
  struct Case {
    taskusertype type;
    bool killable;
  } cases[] = {{-1, false}, {-25, false}, {-24, false}, {-13, false}, {-9, false}, {-5, false},
               {-4, false}, {-2, false},  {5, false},   {-26, true},  {6, true},   {4, true}, {-3, true}};
  for (const Case& c : cases) EXPECT_EQ(UserCanKillTask(c.type), c.killable) << c.type;
}

TEST_F(ProcessTest, CountUserProcessesLeavesTimerAndSystemTypesOut) {
  Start("timer", IdleUntilKilled, 0, kTaskType_Timer);
  Start("user", IdleUntilKilled, 0, kTaskType_NewProcess);
  Start("other", IdleUntilKilled, 0, -31);
  EXPECT_EQ(CountUserProcesses(), 1);
  EXPECT_EQ(getprocesstype(1), kTaskType_Timer);
  settasktype(1, 4);
  EXPECT_EQ(CountUserProcesses(), 2);
  EXPECT_EQ(getprocesstype(42), 0);
  EXPECT_EQ(HideQ7Task(1), 0);
  EXPECT_FALSE(GetQ7Task(1)->IsHidden());
  EXPECT_EQ(HideQ7Task(2), 0);
  EXPECT_TRUE(GetQ7Task(2)->IsHidden());
  ShowQ7Task(2);
  EXPECT_FALSE(GetQ7Task(2)->IsHidden());
}

TEST_F(ProcessTest, WaitTaskTerminationReturnsWhenTheProcessEnds) {
  std::atomic<bool> stop{false};
  uLONG id = 0;
  sLONG n = NewQ7Task([&](VQ7TaskConcrete* p, IRefCountable*) -> sWORD {
    while (!stop) VTaskMgr::Get()->YieldNow();
    return 0;
  }, 0, VString("w"), 4, uLONG(0), nullptr, &id);
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    stop = true;
  });
  WaitTaskTermination(n, id + 1);  // another holder of the number: at once
  WaitTaskTermination(n, id);
  EXPECT_TRUE(stop);
  EXPECT_FALSE(GetQ7Task(n));
  stopper.join();
}

}  // namespace q7test
