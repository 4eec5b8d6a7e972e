#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "database/VQ7LocalizationManager.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "language/values/arrays/ArrayStorage.h"
#include "language/values/forms/ValueDisplay.h"
#include "language/values/forms/ValueEditing.h"
#include "language/values/forms/ValueScrap.h"
#include "language/values/runtime/CommandNames.h"
#include "language/values/tests/CellTestHelpers.h"

namespace q7 {
namespace {

using vkit::VString;
using test::Cell;
using test::LongCell;

// The localized pieces the texts are built of, with recognisable values.
class Words : public VQ7LocalizationManager {
 public:
  bool LocalizeStrSharpCode(sLONG list, sLONG item, VString& out) const override {
    auto it = fLists.find({list, item});
    if (it == fLists.end()) return false;
    out = VString(it->second);
    return true;
  }
  bool LocalizeStringWithKey(const VString&, VString&) const override { return false; }
  std::map<std::pair<sLONG, sLONG>, const char*> fLists{
      {{50, 7}, "True"},   {{50, 8}, "False"},     {{50, 9}, "Undefined"}, {{852, 2}, "JSON error: "},
      {{852, 4}, " elements"}, {{852, 10}, ": "},   {{852, 11}, "Pointer"}, {{852, 12}, "#####0 bytes"},
      {{852, 13}, "#####0 KB"},   {{22, 38}, "Boolean"}, {{22, 34}, "Longint"}, {{22, 19}, "String"}};
};

class ValueDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* m = new Words;
    VQ7LocalizationManager::SetApplicationManager(m);
    m->Release();
  }
  void TearDown() override {
    VQ7LocalizationManager::SetApplicationManager(nullptr);
    SetCommandNameSource(nullptr);
  }
  static std::string Text(const champvar& cv, sLONG index, unsigned flags) {
    VString out("stale");
    wChampVarToString(cv, index, out, flags, nullptr);
    return out.ToUTF8();
  }
};

champvar LongArray(std::vector<sLONG> values, sWORD current) {
  champvar cv;
  NewLongArray(cv, 0);
  for (sLONG v : values) AddLongToArray(cv, v);
  SetArrayCurrentIndex(cv, current);
  return cv;
}

// rows x columns of 32-bit integers (the first row counting 1, 2, 3...).
champvar Grid(sLONG rows, sLONG columns) {
  champvar grid;
  New2DArray(grid, kCV_ArrayLong, 0);
  InsertArrayElems(grid, 1, rows);
  for (sLONG r = 1; r <= rows; ++r) {
    champvar row;
    LoadRow(*grid.GetBlock() + r * kArrayRecordSize, row);
    for (sLONG c = 1; c <= columns; ++c) AddLongToArray(row, c);
    StoreRow(*grid.GetBlock() + r * kArrayRecordSize, row);
  }
  return grid;
}

TEST_F(ValueDisplay, ScalarsAndFlags) {
  champvar yes = Cell(kCV_Boolean);
  yes.SetBool(true);
  champvar big = Cell(kCV_Long8);
  big.SetLong8(255);
  champvar text = test::StringCell("hi");
  champvar undefined = Cell(kCV_Undefined);
  const struct {
    const champvar* cv;
    unsigned flags;
    const char* expected;
  } cases[] = {
      {&yes, kShowKindName, "Boolean: True"},
      {&undefined, 0, "Undefined"},
      {&big, kShowHex, "255"},  // 64-bit integers stay decimal
      {&text, 0, "hi"},
      {&text, kShowQuotes | kShowKindName, "String(255): \"hi\""},
  };
  for (const auto& c : cases) EXPECT_EQ(Text(*c.cv, -1, c.flags), c.expected) << c.expected;
  champvar n = LongCell(255);
  EXPECT_EQ(Text(n, -1, 0), "255");
  VString hex;
  hex.FromHexLong(255);
  EXPECT_EQ(Text(n, -1, kShowHex), hex.ToUTF8());
  EXPECT_EQ(Text(Cell(kCV_Null), -1, 0), "null");
}

TEST_F(ValueDisplay, ArraysWholeCurrentAndElements) {
  champvar a = LongArray({10, 20, 30}, 2);
  EXPECT_EQ(Text(a, kWholeArray, kShowCurrent), "2 (3 elements)");
  EXPECT_EQ(Text(a, kWholeArray, 0), "3 elements");
  EXPECT_EQ(Text(a, kCurrentElementNumber, 0), "2");
  EXPECT_EQ(Text(a, 3, 0), "30");
  EXPECT_EQ(Text(a, 4, 0), "");  // past the count
  DisposeCV(a);

  champvar grid = Grid(4, 5);
  EXPECT_EQ(Text(grid, kWholeArray, 0), "4 x 5 elements");
  EXPECT_EQ(Text(grid, 1, 0), "5 elements");  // a row is described whole
  DisposeCV(grid);
}

TEST_F(ValueDisplay, SizesBlobsAndKindNames) {
  VString out;
  MemSizeToString(10239, out);
  EXPECT_EQ(out.ToUTF8(), "10239 bytes");
  MemSizeToString(10240, out);
  EXPECT_EQ(out.ToUTF8(), "10 KB");

  champvar blob = test::BlobCell(std::string("\x01\xFF", 2));
  EXPECT_EQ(Text(blob, -1, 0), "2 bytes");
  EXPECT_EQ(Text(blob, 1, 0), "255");
  EXPECT_EQ(Text(blob, 2, 0), "");
  DisposeCV(blob);

  SetCommandNameSource([](sLONG command, VString& name) { name = VString::FromLongValue(command); });
  const struct {
    uint8_t kind;
    sLONG length;
    const char* expected;
  } kinds[] = {{kCV_Long, 0, "Longint"}, {kCV_ArrayLong, 0, "221"}, {kCV_ArrayStrFix, 12, "218(12)"},
               {kCV_Pointer, 0, "Pointer"}, {kCV_Untyped, 0, ""}, {kCV_Null, 0, "null"}};
  for (const auto& k : kinds) {
    TypeKindToString(k.kind, k.length, out);
    EXPECT_EQ(out.ToUTF8(), k.expected) << int(k.kind);
  }
}

TEST_F(ValueDisplay, JSONDescriptions) {
  auto* object = new vkit::VJSONObject;
  object->SetProperty(VString("a"), vkit::VJSONValue(sLONG(1)));
  VString out;
  GetJSONValueDescription(vkit::VJSONValue(object), true, out);
  EXPECT_EQ(out.ToUTF8(), "{\"a\":1}");
  GetJSONValueDescription(vkit::VJSONValue(), true, out);
  EXPECT_EQ(out.ToUTF8(), "");
  GetJSONValueDescription(vkit::VJSONValue(), false, out);
  EXPECT_EQ(out.ToUTF8(), "undefined");
  object->SetProperty(VString("self"), vkit::VJSONValue(object));  // a cycle cannot be written
  GetJSONValueDescription(vkit::VJSONValue(object), true, out);
  EXPECT_EQ(out.ToUTF8().rfind("JSON error: ", 0), 0u) << out.ToUTF8();
  EXPECT_EQ(vkit::GetLastError(), vkit::VE_OK);  // the error stays private
  object->RemoveProperty(VString("self"));
  object->Release();
}

TEST_F(ValueDisplay, EditingCellsAndElements) {
  champvar blob = test::BlobCell(std::string("\x05\x06", 2));
  StringToChampVar(VString("300"), blob, 0, 0);  // above 255: unchanged
  EXPECT_EQ(uint8_t((*blob.GetBlobBlock())[0]), 5);
  StringToChampVar(VString("0x1F"), blob, 1, 0);
  EXPECT_EQ(uint8_t((*blob.GetBlobBlock())[1]), 31);
  StringToChampVar(VString("7"), blob, 9, 0);  // past the end: nothing
  DisposeCV(blob);

  champvar n = LongCell(0);
  StringToChampVar(VString("0x10"), n, -1, 0);
  EXPECT_EQ(n.GetLong(), 16);
  champvar s = Cell(kCV_StrFix, 3);
  StringToChampVar(VString("abcdef"), s, -1, 0);
  EXPECT_EQ(s.FixPString()[0], 3);

  champvar a = LongArray({1, 2, 3}, 1);
  StringToChampVar(VString("42"), a, 2, 0);
  StringToChampVar(VString("3"), a, kCurrentElementNumber, 0);
  EXPECT_EQ(GetLongFromArray(a, 2), 42);
  EXPECT_EQ(GetArrayCurrentIndex(a), 3);
  champvar grid = Grid(1, 3);
  StringToChampVar(VString("9"), grid, 1, 1);
  EXPECT_EQ(Text(grid, 1, 0), "3 elements");
  champvar row;
  bool owned = false;
  ASSERT_EQ(GetArrayCVElem(grid, 1, -1, row, owned), 0);
  EXPECT_EQ(GetLongFromArray(row, 1), 9);
  DisposeCV(a);
  DisposeCV(grid);
}

TEST_F(ValueDisplay, ObjectsKeepTheirIdentity) {
  auto* object = new vkit::VJSONObject;
  object->SetProperty(VString("gone"), vkit::VJSONValue(sLONG(1)));
  object->SetProperty(VString("kept"), vkit::VJSONValue(sLONG(2)));
  vkit::VJSONObject* slot = object;
  UpdateJSONObject(&slot, VString("[1,2]"));  // not an object: unchanged
  EXPECT_EQ(slot->GetPropertyCount(), 2);
  UpdateJSONObject(&slot, VString("{\"kept\":3,\"new\":\"x\"}"));
  ASSERT_EQ(slot, object);
  EXPECT_FALSE(slot->HasProperty(VString("gone")));
  Real kept = 0;
  EXPECT_TRUE(slot->GetPropertyAsNumber(VString("kept"), kept));
  EXPECT_EQ(kept, 3);
  UpdateJSONObject(&slot, VString("{}"));
  EXPECT_EQ(slot, object);
  EXPECT_TRUE(slot->IsEmpty());
  UpdateJSONObject(&slot, VString("{broken"));
  EXPECT_EQ(slot, object);
  EXPECT_EQ(vkit::GetLastError(), vkit::VE_OK);
  UpdateJSONObject(&slot, VString(""));
  EXPECT_EQ(slot, nullptr);

  champvar collection = Cell(kCV_Collection);
  StringToChampVar(VString("[1,2,3]"), collection, -1, 0);
  ASSERT_NE(collection.GetCollection(), nullptr);
  EXPECT_EQ(collection.GetCollection()->GetCount(), 3);
  StringToChampVar(VString("{}"), collection, -1, 0);  // not an array: unchanged
  EXPECT_EQ(collection.GetCollection()->GetCount(), 3);
  StringToChampVar(VString(""), collection, -1, 0);
  EXPECT_EQ(collection.GetCollection(), nullptr);
}

struct RecordingPasteboard : IQ7Pasteboard {
  void PutText(const VString& text, sLONG crMode) override {
    fTexts.push_back(text.ToUTF8());
    fMode = crMode;
  }
  void PutPicture(const vkit::VPicture&) override { ++fPictures; }
  std::vector<std::string> fTexts;
  sLONG fMode = 0;
  int fPictures = 0;
};

TEST_F(ValueDisplay, CopyingToThePasteboard) {
  RecordingPasteboard scrap;
  champvar small = Cell(kCV_Short);
  small.SetShort(5);
  CopyChampVarToScrap(small, -1, 0, scrap);  // 16-bit integers put nothing
  EXPECT_TRUE(scrap.fTexts.empty());

  CopyChampVarToScrap(test::StringCell("hi"), -1, kShowQuotes | kShowKindName, scrap);
  champvar blob = test::BlobCell(std::string("\x0A\xFF", 2));
  CopyChampVarToScrap(blob, -1, 0, scrap);
  champvar a = LongArray({7, 8}, 1);
  CopyChampVarToScrap(a, 2, 0, scrap);
  CopyChampVarToScrap(a, 3, 0, scrap);  // outside the elements: nothing
  EXPECT_EQ(scrap.fTexts, (std::vector<std::string>{"\"hi\"", "0A FF", "8"}));
  EXPECT_EQ(scrap.fMode, 3);
  DisposeCV(blob);
  DisposeCV(a);
}

}  // namespace
}  // namespace q7
