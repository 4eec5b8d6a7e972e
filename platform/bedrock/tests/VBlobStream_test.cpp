#include <gtest/gtest.h>

#include "platform/bedrock/streams/VBlobStream.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/values/VBlobWithPtr.h"

using namespace vkit;

TEST(VBlobStream, WritesOverABlobAndReadsItBack) {
  VBlobWithPtr blob;
  blob.PutData("old content that is longer", 26);
  {
    VBlobStream out(&blob);
    out.SetNeedSwap(true);
    ASSERT_EQ(out.OpenWriting(), VE_OK);
    out.PutLong(7);
    out.PutString(VString("abc"));
    ASSERT_EQ(out.CloseWriting(), VE_OK);
  }
  EXPECT_EQ(blob.GetSize(), 4u + 4u + 6u);  // the old tail is gone

  VBlobStream in(&blob);
  in.SetNeedSwap(true);
  ASSERT_EQ(in.OpenReading(), VE_OK);
  EXPECT_EQ(in.GetLong(), 7);
  VString s;
  EXPECT_EQ(in.GetString(s), VE_OK);
  EXPECT_EQ(s, VString("abc"));
  EXPECT_EQ(in.GetLong(), 0);  // past the end
  EXPECT_EQ(in.GetLastError(), VE_STREAM_EOF);
  EXPECT_EQ(in.CloseReading(), VE_STREAM_EOF);
}
