#include <gtest/gtest.h>

#include <cstdlib>
#include <array>
#include <memory>
#include <string>

#include "CellTestHelpers.h"
#include "language/values/conversions/ToolboxValues.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VBlobWithPtr.h"
#include "platform/bedrock/values/VEmpty.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VObjectValue.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/bedrock/values/VUUID.h"
#include "platform/bedrock/values/VWord.h"

using namespace q7;
using namespace q7::test;
using namespace vkit;

TEST(ToolboxValues, CellToNewValueKinds) {
  struct Case {
    const char* what;
    champvar cell;
    int result;
    ValueKind kind;
  } cases[] = {
      {"string", StringCell("abc"), 0, VK_STRING},
      {"legacy text", TextCell("abc"), 0, VK_STRING},
      {"unicode", UnicodeCell("abc"), 0, VK_STRING},
      {"real", RealCell(1.5), 0, VK_REAL},
      {"long", LongCell(3), 0, VK_LONG},
      {"blob", BlobCell("xyz"), 0, VK_BLOB},
      {"picture", PictureCell("p"), 0, VK_IMAGE},
      {"object", ObjectCell(), 0, VK_OBJECT},
      {"null", Cell(kCV_Null), 0, VK_EMPTY},
      {"undefined", Cell(kCV_Undefined), -2, VK_EMPTY},
      {"array", Cell(kCV_ArrayReal), -2, VK_EMPTY},
  };
  for (Case& c : cases) {
    VValueSingle* v = reinterpret_cast<VValueSingle*>(1);
    EXPECT_EQ(CVToVValue(c.cell, &v), c.result) << c.what;
    std::unique_ptr<VValueSingle> owned(v);
    if (c.result == 0) {
      ASSERT_NE(v, nullptr) << c.what;
      EXPECT_EQ(v->GetValueKind(), c.kind) << c.what;
      // And back: every kind but the empty value comes back to a cell.
      if (c.kind != VK_EMPTY) {
        champvar back;
        EXPECT_EQ(VValueToCV(*v, back), 0) << c.what;
        effcv(back);
      }
    } else {
      EXPECT_EQ(v, nullptr) << c.what;
    }
    effcv(c.cell);
  }
}

TEST(ToolboxValues, DatesAreMidnightUTCWhateverTheZone) {
  const char* saved = std::getenv("TZ");
  std::string keep = saved ? saved : "";
  setenv("TZ", "Pacific/Kiritimati", 1);
  tzset();
  champvar date = Cell(kCV_Date);
  date.SetDate(datum{29, 2, 2024});
  VValueSingle* v = nullptr;
  ASSERT_EQ(CVToVValue(date, &v), 0);
  std::unique_ptr<VValueSingle> owned(v);
  sWORD y, m, d, h, mi, s, ms;
  static_cast<VTime*>(v)->GetUTCTime(y, m, d, h, mi, s, ms);
  EXPECT_EQ((std::array<int, 4>{y, m, d, h}), (std::array<int, 4>{2024, 2, 29, 0}));
  champvar back;
  ASSERT_EQ(VValueToCV(*v, back), 0);
  EXPECT_EQ(back.GetDate(), (datum{29, 2, 2024}));
  if (saved) setenv("TZ", keep.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(ToolboxValues, ValueToCellKinds) {
  VWord w(300);
  champvar cv;
  EXPECT_EQ(VValueToCV(w, cv), 0);
  EXPECT_EQ(cv.fKind, kCV_Long);  // a 16-bit toolbox integer becomes a 32-bit cell
  EXPECT_EQ(cv.GetLong(), 300);

  VDuration huge(3000000000LL * 1000);
  EXPECT_EQ(VValueToCV(huge, cv), 0);
  EXPECT_EQ(cv.fKind, kCV_Time);
  EXPECT_EQ(cv.GetLong(), 0);

  VReal nullReal;
  nullReal.SetNull(true);
  EXPECT_EQ(VValueToCV(nullReal, cv), 0);
  EXPECT_EQ(cv.GetReal(), 0.0);

  VUUID id(true);
  EXPECT_EQ(VValueToCV(id, cv), 0);
  EXPECT_EQ(cv.fKind, kCV_Unicode);
  EXPECT_EQ(cv.GetInline().fLength, 32);
  effcv(cv);

  VBlobWithPtr blob("abc", 3);
  EXPECT_EQ(VValueToCV(blob, cv), 0);
  EXPECT_EQ(cv.GetBlobSize(), 3);
  EXPECT_EQ((*cv.GetBlobBlock())[2], 'c');
  effcv(cv);

  VObjectValue ov;
  auto* o = new VJSONObject();
  ov.SetJSONValue(VJSONValue(o));
  EXPECT_EQ(VValueToCV(ov, cv), 0);
  EXPECT_EQ(cv.GetObject(), o);
  o->Release();
  effcv(cv);

  VEmpty empty;
  EXPECT_EQ(VValueToCV(empty, cv), -2);
  EXPECT_EQ(cv.fKind, kCV_Undefined);
}

TEST(ToolboxValues, IntoExistingValues) {
  VLong l(7);
  EXPECT_EQ(CVToVValue(RealCell(2.0), l), -2);  // no conversion across kinds
  EXPECT_EQ(l.Get(), 7);
  EXPECT_EQ(CVToVValue(LongCell(9), l), 0);
  EXPECT_EQ(l.Get(), 9);
  VString s;
  champvar t = TextCell("abc");
  EXPECT_EQ(CVToVValue(t, s), 0);
  EXPECT_EQ(s, VString("abc"));
  VBlobWithPtr b("zz", 2);
  champvar empty = Cell(kCV_Blob);
  EXPECT_EQ(CVToVValue(empty, b), 0);
  EXPECT_EQ(b.GetSize(), 0u);
  effcv(t);
}
