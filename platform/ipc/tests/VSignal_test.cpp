// Signals and commands.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/bedrock/tasks/VTaskMgr.h"
#include "platform/ipc/VCommand.h"
#include "platform/ipc/VSignal.h"

using namespace vkit;

namespace {
VRefPtr<VTask> MakeServer() {
  auto t = AdoptRef(new VTask(VString("server"), eTaskKindPreemptive, [](VTask* self) -> sLONG {
    while (!self->IsDying()) self->ExecuteMessagesWithTimeout(1000);
    return 0;
  }));
  t->Run();
  return t;
}
}  // namespace

TEST(VSignal, ReceiversAreCalledDirectlyOrOnTheirTask) {
  auto server = MakeServer();
  VSignalT_2<int, std::string> signal;
  std::atomic<int> directSum{0};
  std::atomic<VTask*> syncOn{nullptr};
  std::atomic<int> asyncSum{0};
  int owner = 0;
  signal.Connect([&](int v, std::string s) { directSum += v + int(s.size()); });
  signal.Connect([&](int, std::string) { syncOn = VTask::GetCurrent(); }, server.Get(), eSignal_Sync);
  auto asyncID = signal.Connect([&](int v, std::string) { asyncSum += v; }, server.Get(), eSignal_Async, &owner);
  EXPECT_EQ(signal.GetReceiverCount(), 3);

  signal.Fire(5, "abc");
  EXPECT_EQ(directSum.load(), 8);
  EXPECT_EQ(syncOn.load(), server.Get());  // the firing task waited for it
  for (int i = 0; i < 500 && asyncSum.load() == 0; ++i) VTask::Sleep(2);
  EXPECT_EQ(asyncSum.load(), 5);

  signal.Disconnect(asyncID);
  signal.DisconnectOwner(&owner);
  EXPECT_EQ(signal.GetReceiverCount(), 2);
  // Receivers of a dead task are skipped.
  server->Kill();
  EXPECT_TRUE(server->WaitForDeath(5000));
  signal(1, "");
  EXPECT_EQ(directSum.load(), 9);
  EXPECT_EQ(GetLastError(), VE_OK);
}

TEST(VSignal, SendOrPostOnTheReceiversOwnTaskIsDirect) {
  VSignal signal;
  bool called = false;
  signal.Connect([&] { called = true; }, VTask::GetMain(), eSignal_SendOrPost);
  signal.Fire();
  EXPECT_TRUE(called);
}

TEST(VCommand, TriggersOnlyWhenEnabledAndSignalsStateChanges) {
  VRefPtr<VCommand> command = AdoptRef(new VCommand(VString("save")));
  EXPECT_EQ(command->GetID(), VString("save"));
  int triggered = 0, changes = 0;
  VString got;
  command->GetSignalTriggered().Connect([&](VCommand* c, VCommandContext ctx) {
    ++triggered;
    if (ctx.GetValue()) ctx.GetValue()->GetString(got);
    EXPECT_EQ(c, command.Get());
  });
  command->GetSignalStateChanged().Connect([&](VCommand*) { ++changes; });

  VString value("as PDF");
  EXPECT_TRUE(command->Trigger(&value));
  EXPECT_EQ(got, VString("as PDF"));
  command->Disable();
  command->Disable();  // no change, no signal
  EXPECT_FALSE(command->IsEnabled());
  EXPECT_FALSE(command->Trigger());
  EXPECT_EQ(triggered, 1);
  command->Enable();
  command->SetValue(&value);
  EXPECT_EQ(changes, 3);
  auto copy = command->RetainValue();
  ASSERT_TRUE(copy);
  VString s;
  copy->GetString(s);
  EXPECT_EQ(s, value);
  command->SetValue(nullptr);
  EXPECT_FALSE(command->RetainValue());
}
