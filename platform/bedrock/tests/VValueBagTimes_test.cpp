#include <gtest/gtest.h>

#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VValueBag.h"

using namespace vkit;

// Times and durations travel in bags through their own stream forms, in both byte orders.
TEST(VValueBagTimes, TimesAndDurationsRoundTripInBothByteOrders) {
  VTime t;
  ASSERT_TRUE(t.FromUTCTime(2024, 2, 29, 23, 59, 58, 125));
  VDuration d(90061001);
  for (bool swap : {false, true}) {
    VValueBag bag;
    bag.SetAttribute(VString("when"), t);
    bag.SetAttribute(VString("howLong"), d);
    VPtrStream out;
    out.SetNeedSwap(swap);
    out.OpenWriting();
    ASSERT_EQ(bag.WriteToStream(&out), VE_OK);
    out.CloseWriting();

    VPtrStream in(out.GetDataPtr(), out.GetDataSize());
    in.OpenReading();
    VValueBag back;
    ASSERT_EQ(back.ReadFromStream(&in), VE_OK);
    const VValueSingle* when = back.GetAttribute(VString("when"));
    const VValueSingle* howLong = back.GetAttribute(VString("howLong"));
    ASSERT_TRUE(when && howLong);
    EXPECT_EQ(when->GetValueKind(), VK_TIME);
    EXPECT_EQ(howLong->GetValueKind(), VK_DURATION);
    EXPECT_TRUE(when->EqualToSameKind(t));
    EXPECT_TRUE(howLong->EqualToSameKind(d));
  }
}
