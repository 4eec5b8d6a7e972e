#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/system/VProgressIndicator.h"

using namespace vkit;

TEST(VProgressIndicator, NestedSessionsAndPercent) {
  VRefPtr<VProgressIndicator> p = AdoptRef(new VProgressIndicator);
  std::vector<VProgressSessionInfo> seen;
  p->SetObserver([&](const VProgressSessionInfo& info) { seen.push_back(info); });

  uLONG stamp0 = p->GetSessionStamp();
  p->BeginSession(4, VString("Exporting"));
  EXPECT_NE(p->GetSessionStamp(), stamp0);
  uLONG stamp1 = p->GetSessionStamp();
  p->Progress(1);
  p->BeginSession(10, VString("Table 2"));  // one step of the outer session
  p->Progress(5);
  EXPECT_EQ(p->GetSessionStamp(), stamp1);  // only the outermost session changes it

  VProgressSessionInfo info;
  p->GetProgressInfo(info);
  ASSERT_EQ(info.fSessions.size(), 2u);
  EXPECT_EQ(info.fSessions[0].fMessage, VString("Exporting"));
  EXPECT_EQ(info.fSessions[1].fValue, 5);
  EXPECT_DOUBLE_EQ(info.GetPercentDone(), 100.0 * 1.5 / 4);

  p->EndSession();
  p->Increment();
  p->SetMaxValue(-7);  // unknown
  p->GetProgressInfo(info);
  EXPECT_EQ(info.fSessions.back().fValue, 2);
  EXPECT_EQ(info.GetPercentDone(), 0.0);
  p->EndSession();
  p->EndSession();  // unbalanced: ignored
  EXPECT_EQ(p->GetSessionCount(), 0);
  EXPECT_NE(p->GetSessionStamp(), stamp1);

  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(seen.back().fSessions.empty());
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i].fChangeStamp, seen[i - 1].fChangeStamp);
}

TEST(VProgressIndicator, StopFromAnotherThread) {
  VRefPtr<VProgressIndicator> p = AdoptRef(new VProgressIndicator);
  p->BeginSession(-1, VString("Not interruptible"), false);
  EXPECT_FALSE(p->UserStop());
  EXPECT_TRUE(p->Increment());

  p->BeginSession(1000000, VString("Interruptible"), true);
  std::thread user([&] {
    while (p->GetSessionCount() < 2) std::this_thread::yield();
    EXPECT_TRUE(p->UserStop());
  });
  sLONG8 steps = 0;
  while (p->Increment()) ++steps;
  user.join();
  EXPECT_TRUE(p->IsInterrupted());
  EXPECT_LT(steps, 1000000);
  p->EndSession();
  p->EndSession();
  // A new outermost session starts without the old stop request.
  p->BeginSession(1, VString("Again"), true);
  EXPECT_FALSE(p->IsInterrupted());
  EXPECT_TRUE(p->Increment());
  p->EndSession();
}
