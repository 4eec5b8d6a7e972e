#include "ProcessTestSupport.h"

#include "app/processes/Q7EventRouting.h"
#include "app/processes/Q7ProcessQueries.h"
#include "app/processes/Q7UtilityProcess.h"
#include "app/processes/VQ7ProcessGlobals.h"

namespace q7test {

namespace {
class FakeClock : public IClock {
 public:
  sLONG8 GetMilliseconds() const override { return fNow.load(); }
  std::atomic<sLONG8> fNow{5000000};
};
}  // namespace

TEST_F(ProcessTest, UtilityProcessRunsTheSystemEventMethodAndEndsWhenIdle) {
  EXPECT_EQ(LaunchUtilityTask(), -1);  // no database runs
  IQ7DatabaseApplication::SetRunning(&fApp);
  application = true;
  TestWindows windows;
  IQ7WindowServices::Set(&windows);
  sLONG n = LaunchUtilityTask();
  ASSERT_GT(n, 0);
  EXPECT_EQ(LaunchUtilityTask(), n);  // one at a time
  EXPECT_EQ(getprocesstype(n), kTaskType_Utility);

  ProcessPostQ7Event(n, VQ7Event::CreateCommand(kCommand_ApplicationToBackground, 0, 0).Get());
  ProcessPostQ7Event(n, VQ7Event::CreateCommand(kCommand_ApplicationToForeground, 0, 0).Get());
  auto calls = [&] {
    std::lock_guard lock(fApp.fDatabase.fMutex);
    return fApp.fDatabase.fDatabaseMethodCalls;
  };
  ASSERT_TRUE(RunUntil([&] { return calls().size() == 2; }));
  EXPECT_EQ(calls()[0], (std::pair<sWORD, sLONG>{14, 1}));
  EXPECT_EQ(calls()[1], (std::pair<sWORD, sLONG>{14, 2}));

  // Ten minutes without activity and no plug-in window: it ends.
  FakeClock clock;
  clock.fNow = VTaskMgr::Get()->GetMilliseconds();
  VTaskMgr::Get()->SetClock(&clock);
  clock.fNow += 36100 * 1000 / 60;
  WakeUpFiberEventQueue(n);
  bool ended = RunUntil([] { return gUtilityTaskPID.load() == -1; });
  VTaskMgr::Get()->SetClock(nullptr);
  EXPECT_TRUE(ended);
  application = false;
  IQ7WindowServices::Set(nullptr);
}

TEST_F(ProcessTest, KillUtilityTaskEndsIt) {
  IQ7DatabaseApplication::SetRunning(&fApp);
  application = true;
  EXPECT_EQ(LaunchUtilityTask(), -1);  // no window layer: its base window cannot be made
  TestWindows windows;
  IQ7WindowServices::Set(&windows);
  sLONG n = LaunchUtilityTask();
  ASSERT_GT(n, 0);
  KillUtilityTask();
  EXPECT_TRUE(RunUntil([] { return gUtilityTaskPID.load() == -1; }));
  application = false;
  IQ7WindowServices::Set(nullptr);
  LogEvent(3, "ignored", 42);
}

}  // namespace q7test
