#include "ProcessTestSupport.h"

#include "app/processes/Q7SchedulerValues.h"

namespace q7test {

namespace {
class FakeClock : public IClock {
 public:
  sLONG8 GetMilliseconds() const override { return fNow.load(); }
  std::atomic<sLONG8> fNow{1000000};
};

// Installs a fake clock for a scope.
struct StFakeClock {
  StFakeClock() { VTaskMgr::Get()->SetClock(&fClock); }
  ~StFakeClock() { VTaskMgr::Get()->SetClock(nullptr); }
  FakeClock fClock;
};
}  // namespace

TEST_F(ProcessTest, TimedFlagWaitsOfAProcessCountWholeTicks) {
  StFakeClock clock;
  sLONG flag = 0;
  std::atomic<sLONG> phase{0};
  sLONG n = Start("waiter", [&](VQ7TaskConcrete*) {
    VTaskMgr::Get()->WaitFlag(&flag, 0, 10);
    phase = 1;
    VTaskMgr::Get()->WaitFlag(&flag, 0, 1000);
    phase = 2;
  });
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  scanprocess(false, false);  // the fiber starts and waits
  processinfo* slot = scheduler->GetProcess(n);
  ASSERT_TRUE(slot && slot->IsWaitingOnFlag());
  EXPECT_EQ(slot->fSleepTicks, 1);  // 10 ms is less than a tick: one tick, 16 ms
  EXPECT_EQ(slot->fWakeTime, clock.fClock.fNow + 16);
  clock.fClock.fNow += 15;
  scanprocess(false, false);
  EXPECT_EQ(phase, 0);
  clock.fClock.fNow += 1;
  scanprocess(false, false);
  EXPECT_EQ(phase, 1);
  EXPECT_EQ(slot->fSleepTicks, 60);  // 1000 ms: 60 ticks
  EXPECT_EQ(slot->fWakeTime, clock.fClock.fNow + 1000);

  // The flag changing ends the wait before its time; a suspended process waits for resume.
  scheduler->SetProcessSuspended(n, true);
  std::atomic_ref<sLONG>(flag).store(1);
  scanprocess(false, false);
  EXPECT_EQ(phase, 1);
  scheduler->SetProcessSuspended(n, false);
  scanprocess(false, false);
  EXPECT_EQ(phase, 2);
}

TEST_F(ProcessTest, MainTaskTimedWaitShorterThanATickIsOneTurn) {
  std::atomic<sLONG> turns{0};
  Start("counter", [&](VQ7TaskConcrete* p) {
    while (!p->GetTask()->IsDying()) {
      ++turns;
      VTaskMgr::Get()->YieldNow();
    }
  });
  scanprocess(false, false);
  sLONG before = turns;
  sLONG flag = 0;
  VTaskMgr::Get()->WaitFlag(&flag, 0, 10);
  EXPECT_EQ(turns, before + 1);
  flag = 1;
  VTaskMgr::Get()->WaitFlag(&flag, 0, 1000);  // already different: at once
  EXPECT_EQ(turns, before + 1);
}

TEST_F(ProcessTest, MainTaskWaitsOnAFlagAThreadChanges) {
  sLONG flag = 0;
  std::thread setter([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::atomic_ref<sLONG>(flag).store(1);
  });
  VTaskMgr::Get()->WaitFlag(&flag, 0);
  EXPECT_EQ(flag, 1);
  setter.join();
}

TEST_F(ProcessTest, SlotsRefuseNumberZeroAndTakenNumbers) {
  VQ7Scheduler* scheduler = VQ7Scheduler::Get();
  auto fiber = AdoptRef(new VTask(VString("x"), eTaskKindFiber, [](VTask*) { return 0; }));
  EXPECT_EQ(scheduler->ActivateProcess(new processinfo(0, fiber.Get(), 1, -1)), -1);
  sLONG n = Start("one", IdleUntilKilled);
  EXPECT_EQ(scheduler->ActivateProcess(new processinfo(n, fiber.Get(), 1, -1)), -1);
  EXPECT_EQ(scheduler->GetMinFreeStack(n), -1);  // never measured
  EXPECT_GT(scheduler->GetMinFreeStack(999), 0);  // the caller's own stack
}

TEST(SchedulerValues, PresetsAndPackedValues) {
  struct Case {
    sLONG stored;
    sWORD interval, busyWait, idleWait;
  } reads[] = {
      {-3, 0, 256, 4096},
      {-2, 0, 0, 2048},
      {-1, 5, 0, 256},
      {3 | (10 << 8) | (5 << 16), 3, 1280, 2560},
      {5 | (0 << 8) | (100 << 16), 5, 77, 0},  // idle below busy: the current busy wait stays
      {127 | (127 << 8) | (127 << 16), 20, 25600, 25600},
  };
  for (const Case& c : reads) {
    sWORD i, b, w;
    ConvertSettingToSchedulerValues(c.stored, i, b, w, 77);
    EXPECT_EQ(i, c.interval) << c.stored;
    EXPECT_EQ(b, c.busyWait) << c.stored;
    EXPECT_EQ(w, c.idleWait) << c.stored;
  }
  struct Store {
    sWORD interval, busyWait, idleWait;
    sLONG stored;
  } stores[] = {
      {5, 0, 256, -1}, {0, 0, 2048, -2}, {0, 256, 4096, -3}, {1, 0, 2048, 1 | (8 << 8)},
      {50, 0, 2048, 20 | (8 << 8)}, {1, 0, 300, 1 | (1 << 8)}, {-5, 0, 2048, -2},
  };
  for (const Store& s : stores) EXPECT_EQ(ConvertSchedulerValuesToSetting(s.interval, s.busyWait, s.idleWait), s.stored);
  sWORD i = 1, b = 1, w = 1;
  GetStdSchedulerValues(3, i, b, w);
  EXPECT_EQ(i | b | w, 0);
  EXPECT_EQ(GetSchedulerValueType(0, 0, 2048), eSchedulerPreset1);
  EXPECT_EQ(GetSchedulerValueType(0, 1, 2048), eSchedulerCustom);
}

TEST(SchedulerValues, UserStatesBecomeProcessStates) {
  const sLONG expected[] = {0, 1, 5, 2, 2, 4, 3, 4, 4, 0};
  for (sLONG s = 0; s < 10; ++s) EXPECT_EQ(VQ7Scheduler::TaskUserStateToQ7ProcessState(s), expected[s]) << s;
}

TEST(BaseWindow, CascadesByNumberAndStaysOnTheScreen) {
  Q7Rect big{0, 0, 4000, 3000};
  EXPECT_EQ(ComputeBaseWindowRect(3, 0, big), (Q7Rect{50, 50, 540, 310}));
  EXPECT_EQ(ComputeBaseWindowRect(3, 30, big), (Q7Rect{50, 80, 540, 340}));
  EXPECT_EQ(ComputeBaseWindowRect(1, 0, big), (Q7Rect{30, 10, 520, 270}));
  // A small screen: the bottom is limited, the height kept at 200 by moving the top up.
  EXPECT_EQ(ComputeBaseWindowRect(12, 0, Q7Rect{0, 0, 600, 400}), (Q7Rect{140, 195, 595, 395}));
  // A narrow one: the width is kept at 350 by moving the left edge.
  EXPECT_EQ(ComputeBaseWindowRect(3, 0, Q7Rect{0, 0, 300, 3000}), (Q7Rect{-55, 50, 295, 310}));
}

TEST(StackSize, EveryTypeGetsHalfAMegabyte) {
  EXPECT_EQ(GetStackSizeFromTaskType(kTaskType_Worker), 524288u);
  EXPECT_EQ(GetStackSizeFromTaskType(-25), 524288u);
}

}  // namespace q7test
