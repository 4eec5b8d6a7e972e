#include <gtest/gtest.h>

#include "language/values/arrays/ArrayStorage.h"
#include "language/values/forms/PluginPictures.h"
#include "language/values/tests/CellTestHelpers.h"

namespace q7 {
namespace {

vkit::VPicture* Picture(const char* bytes) {
  auto* p = new vkit::VPicture;
  p->EncapsulateBlob(bytes, std::strlen(bytes));
  return p;
}

std::string DataOf(const vkit::VPicture* p) {
  if (!p || !p->GetData()) return "";
  const auto& b = p->GetData()->GetBytes();
  return std::string(b.begin(), b.end());
}

TEST(PluginPictures, CellsGoToHandlesAndBack) {
  const struct {
    const char* data;  // none: a cell without picture
  } cases[] = {{"PICTDATA"}, {nullptr}};
  for (const auto& c : cases) {
    champvar cv;
    cv.fKind = kCV_Picture;
    cv.SetPicture(c.data ? Picture(c.data) : nullptr);
    bool changed = false;
    ASSERT_EQ(ConvertVPictureToPicHandle(cv, true, &changed), 0);
    EXPECT_TRUE(changed);
    EXPECT_EQ(cv.fKind, kCV_Picture);
    auto* handle = cv.Get<char**>(4);
    EXPECT_EQ(cv.Get<uint32_t>(0), uint32_t(handle ? GetHandleSize(handle) : 0));
    EXPECT_EQ(handle != nullptr, c.data != nullptr);
    ASSERT_EQ(ConvertPicHandleToVPicture(cv, false, true, true, &changed), 0);
    EXPECT_EQ(DataOf(cv.GetPicture()), c.data ? c.data : "");
    DisposeCV(cv);
  }
  // A block of bytes that is no picture blob is kept as the picture's data.
  champvar foreign;
  foreign.fKind = kCV_Picture;
  char** h = nouvhandle(4);
  std::memcpy(*h, "\x00\x11PI", 4);
  foreign.Set(uint32_t(4), 0);
  foreign.Set(h, 4);
  bool changed = false;
  ConvertPicHandleToVPicture(foreign, false, true, true, &changed);
  EXPECT_EQ(DataOf(foreign.GetPicture()), std::string("\x00\x11PI", 4));
  DisposeCV(foreign);
  champvar other = test::LongCell(1);
  ConvertVPictureToPicHandle(other, true, &changed);
  EXPECT_FALSE(changed);
}

TEST(PluginPictures, ArraysKeepTheSourceWithoutRelease) {
  champvar pictures;
  NewPictArray(pictures, 0);
  std::unique_ptr<vkit::VPicture> one(Picture("one")), three(Picture("three"));
  AddPictToArray(pictures, *one);
  AddPictToArray(pictures, vkit::VPicture());
  AddPictToArray(pictures, *three);
  champvar legacy;
  ASSERT_EQ(ConvertVPictureArrayToPicHandleArray(pictures, legacy, false), 0);
  EXPECT_NE(legacy.GetBlock(), pictures.GetBlock());
  auto handleAt = [&](sLONG i) { return LoadPacked<char**>(*legacy.GetBlock() + i * sizeof(void*)); };
  EXPECT_NE(handleAt(1), nullptr);
  EXPECT_EQ(handleAt(2), nullptr);
  champvar back;
  ASSERT_EQ(ConvertPicHandleArrayToVPictureArray(legacy, back, true), 0);
  auto pictureAt = [&](sLONG i) { return LoadPacked<vkit::VPicture*>(*back.GetBlock() + i * sizeof(void*)); };
  EXPECT_EQ(DataOf(pictureAt(1)), "one");
  EXPECT_EQ(DataOf(pictureAt(2)), "");
  EXPECT_EQ(DataOf(pictureAt(3)), "three");
  DisposeCV(back);
  DisposeCV(pictures);  // untouched by the conversion without release
}

TEST(PluginPictures, StringsArePreparedAndCheckedForPlugins) {
  champvar text = test::UnicodeCell("shared text");
  champvar copy = text;
  copy.SetInline(text.GetInline());
  auto shared = text.GetInline();
  shared.RetainInPlace();
  copy.SetInline(shared);
  ASSERT_TRUE(PrepareCVForExport(copy));
  EXPECT_NE(copy.GetInline().fString, text.GetInline().fString);  // now private
  EXPECT_EQ(copy.GetInline().fMaxLength, copy.GetInline().fLength);
  DisposeCV(copy);
  DisposeCV(text);
  champvar number = test::LongCell(3);
  EXPECT_TRUE(PrepareCVForExport(number));

  vkit::VInlineString s;
  s.Init();
  s.FromString(vkit::VString("abcd"));
  s.fLength = 10;  // a plug-in wrote past its room
  CheckInlineStringAfterPluginCall(s);
  EXPECT_EQ(s.fLength, s.fMaxLength);
  EXPECT_EQ(s.fString[s.fLength], 0);
  s.ReleaseBuffer();
  s.fLength = 5;
  CheckInlineStringAfterPluginCall(s);
  EXPECT_EQ(s.fLength, 0);
}

}  // namespace
}  // namespace q7
