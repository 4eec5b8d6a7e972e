// Golden byte vectors of every kind that has a binary form, in the byte buffer and in
// the value stream, in both byte orders; each reads back to the same value.
#include "data/tests/TestStructure.h"
#include "language/engine/tests/FormsTestSupport.h"
#include "language/values/forms/BufferValues.h"
#include "language/values/forms/ValueStreams.h"
#include "language/values/pointers/PointerRecord.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/json/VJSONArray.h"
#include "platform/bedrock/json/VJSONObject.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/pigment/VPicture.h"

namespace q7 {
namespace {

using test::Bytes;
using test::Cell;
using test::Name;

const std::initializer_list<uint8_t> kReal1_5 = {0xFF, 0x3F, 0x00, 0xC0, 0, 0, 0, 0, 0, 0};
const std::initializer_list<uint8_t> kRealMinus2 = {0x00, 0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0};
const std::initializer_list<uint8_t> kReal0 = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

struct Case {
  const char* fName;
  std::function<champvar(VDBLanguageContext&)> fMake;
  std::function<void(Bytes&)> fBytes;
};

std::vector<uint8_t> WriteBuffer(const champvar& cv, bool swap, ILanguageContext* context, sWORD* outErr = nullptr) {
  buffertemp b;
  InitBufTempForWrite(b, swap);
  sWORD err = AddChampVarToBuff(b, cv, context);
  if (outErr) *outErr = err;
  std::vector<uint8_t> out(GetBuffPtr(b), GetBuffPtr(b) + GetBuffLen(b));
  KillBuff(b);
  return out;
}

sWORD ReadBuffer(const std::vector<uint8_t>& bytes, bool swap, champvar& cv, ILanguageContext* context,
                 sLONG* outPos = nullptr) {
  char** h = nouvhandle(int(bytes.size()));
  if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
  buffertemp b;
  InitBufTempForRead(b, swap, h);
  sWORD err = GetChampVarFromBuff(b, cv, context);
  if (outPos) *outPos = GetBuffPos(b);
  effhandle(h);
  return err;
}

std::vector<uint8_t> WriteStream(const champvar& cv, bool swap, ILanguageContext* context, vkit::VError* outErr = nullptr) {
  vkit::VPtrStream s;
  s.SetNeedSwap(swap);
  s.OpenWriting();
  vkit::VError err = WriteChampVarToStream(&s, cv, context);
  if (outErr) *outErr = err;
  s.CloseWriting();
  return s.StealData();
}

vkit::VError ReadStream(const std::vector<uint8_t>& bytes, bool swap, champvar& cv, ILanguageContext* context) {
  vkit::VPtrStream s(bytes.data(), bytes.size());
  s.SetNeedSwap(swap);
  s.OpenReading();
  return ReadChampVarFromStream(&s, cv, context);
}

class ValueForms : public ::testing::Test {
 protected:
  void SetUp() override {
    fRoot = vkit::AdoptRef(new VDBLanguageRoot(true));
    fContext = std::make_unique<VDBLanguageContext>(fRoot.Get());
    vkit::DBQ7StructureDef def;
    def.fTables = {test::TestTableDef("Invoices", {{"Number"}, {"Total"}})};
    fStructure = std::make_unique<test::TestStructure>(def);
  }
  void TearDown() override { ClearApplicationTables(); }

  vkit::VRefPtr<VDBLanguageRoot> fRoot;
  std::unique_ptr<VDBLanguageContext> fContext;
  std::unique_ptr<test::TestStructure> fStructure;
};

std::vector<Case> Cases() {
  std::vector<Case> c;
  c.push_back({"real", [](auto&) { champvar v = Cell(kCV_Real); v.SetReal(1.5); return v; },
               [](Bytes& b) { b.u8(1).raw(kReal1_5); }});
  c.push_back({"text", [](auto&) { return test::TextCell("abc"); }, [](Bytes& b) { b.u8(2).i16(3).raw("abc"); }});
  c.push_back({"text of 32767 bytes",
               [](auto&) {
                 champvar v = Cell(kCV_Text);
                 v.SetText(ccrecord{-1, nouvhandle(32767, 'x')});
                 return v;
               },
               [](Bytes& b) { b.u8(2).i16(32767).raw(std::string(32767, 'x')); }});
  c.push_back({"date", [](auto&) { champvar v = Cell(kCV_Date); v.SetDate({5, 3, 2024}); return v; },
               [](Bytes& b) { b.u8(4).i16(5).i16(3).i16(2024); }});
  c.push_back({"undefined", [](auto&) { return Cell(kCV_Undefined); }, [](Bytes& b) { b.u8(5); }});
  c.push_back({"boolean", [](auto&) { champvar v = Cell(kCV_Boolean); v.SetBool(true); return v; },
               [](Bytes& b) { b.u8(6).u8(1); }});
  c.push_back({"int16", [](auto&) { champvar v = Cell(kCV_Short); v.SetShort(-2); return v; },
               [](Bytes& b) { b.u8(8).i16(-2); }});
  c.push_back({"int32", [](auto&) { champvar v = Cell(kCV_Long); v.SetLong(0x01020304); return v; },
               [](Bytes& b) { b.u8(9).i32(0x01020304); }});
  c.push_back({"time", [](auto&) { champvar v = Cell(kCV_Time); v.SetLong(90); return v; },
               [](Bytes& b) { b.u8(11).i32(90); }});
  c.push_back({"int64", [](auto&) { champvar v = Cell(kCV_Long8); v.SetLong8(0x0102030405060708LL); return v; },
               [](Bytes& b) { b.u8(25).i64(0x0102030405060708LL); }});
  c.push_back({"picture",
               [](auto&) {
                 champvar v = Cell(kCV_Picture);
                 auto* p = new vkit::VPicture;
                 p->EncapsulateBlob("PNGDATA", 7);
                 v.SetPicture(p);
                 return v;
               },
               [](Bytes& b) { b.u8(10).i32(31).raw("VPIC").raw({1, 0, 0, 0}).le32(0).le32(0).le32(0).le32(7).raw("PNGDATA"); }});
  c.push_back({"empty picture", [](auto&) { return Cell(kCV_Picture); }, [](Bytes& b) { b.u8(10).i32(0); }});
  c.push_back({"legacy variable pointer",
               [](auto&) {
                 champvar v = Cell(kCV_LegacyPointer);
                 char** h = nouvhandle(kLegacyPointerRecordSize, 0);
                 PointerRecordView{reinterpret_cast<uint8_t*>(*h)}.SetVariable(2, Name("list"), 4, 0);
                 v.SetRecordBlock(h);
                 return v;
               },
               [](Bytes& b) { b.u8(23).u8(1).u8(2).i32(4).pstr("list"); }});
  c.push_back({"legacy field pointer",
               [](auto&) {
                 champvar v = Cell(kCV_LegacyPointer);
                 char** h = nouvhandle(kLegacyPointerRecordSize, 0);
                 PointerRecordView{reinterpret_cast<uint8_t*>(*h)}.SetField(1, 2);
                 v.SetRecordBlock(h);
                 return v;
               },
               [](Bytes& b) { b.u8(23).u8(0).i16(1).i16(2); }});
  c.push_back({"fixed string",
               [](auto&) {
                 champvar v = Cell(kCV_StrFix, 10);
                 std::memcpy(v.FixPString(), "\x02hi", 3);
                 return v;
               },
               [](Bytes& b) { b.u8(24).i16(10).pstr("hi"); }});
  c.push_back({"blob",
               [](auto&) {
                 champvar v = Cell(kCV_Blob);
                 char** h = nouvhandle(3);
                 std::memcpy(*h, "\x01\x02\x03", 3);
                 v.SetBlob(3, h);
                 return v;
               },
               [](Bytes& b) { b.u8(30).i32(3).raw({1, 2, 3}); }});
  c.push_back({"unicode", [](auto&) { return test::UnicodeCell("h\xC3\xA9"); },
               [](Bytes& b) { b.u8(33).i32(2).utf16(u"h\u00e9"); }});
  c.push_back({"object",
               [](auto&) {
                 champvar v = Cell(kCV_Object);
                 auto* o = new vkit::VJSONObject;
                 o->SetProperty("a", vkit::VJSONValue(sLONG(1)));
                 v.SetObject(o);
                 return v;
               },
               [](Bytes& b) { b.u8(38).i32(7).raw("{\"a\":1}"); }});
  c.push_back({"collection",
               [](auto&) {
                 champvar v = Cell(kCV_Collection);
                 auto* a = new vkit::VJSONArray;
                 a->Push(vkit::VJSONValue("x"));
                 a->Push(vkit::VJSONValue(true));
                 v.SetCollection(a);
                 return v;
               },
               [](Bytes& b) { b.u8(42).i32(10).raw("[\"x\",true]"); }});
  c.push_back({"pointer to a variable",
               [](VDBLanguageContext& ctx) {
                 champvar v = Cell(kCV_Pointer);
                 v.SetPointer(ctx.CreateVariablePointer(kScopeProcess, Name("count"), 3, -1));
                 return v;
               },
               [](Bytes& b) { b.u8(40).u8(1).i32(3).i32(-1).i32(7).u8(1).pstr("count"); }});
  c.push_back({"pointer to a field",
               [](auto&) {
                 champvar v = Cell(kCV_Pointer);
                 v.SetPointer(VQ7Pointer::CreateFieldPointer(GetCritHandle(1), 2));
                 return v;
               },
               [](Bytes& b) { b.u8(40).u8(0).i16(1).i16(2); }});
  c.push_back({"nil pointer", [](auto&) { return Cell(kCV_Pointer); }, [](Bytes& b) { b.u8(40).u8(0).i16(0).i16(0); }});
  c.push_back({"empty real array", [](auto&) { champvar v; NewRealArray(v, 0); return v; },
               [](Bytes& b) { b.u8(14).i32(0).i32(0).raw(kReal0); }});
  c.push_back({"real array",
               [](auto&) {
                 champvar v;
                 NewRealArray(v, 0);
                 AddRealToArray(v, 1.5);
                 AddRealToArray(v, -2);
                 SetArrayCurrentIndex(v, 2);
                 return v;
               },
               [](Bytes& b) { b.u8(14).i32(2).i32(2).raw(kReal0).raw(kReal1_5).raw(kRealMinus2); }});
  c.push_back({"int16 array",
               [](auto&) {
                 champvar v;
                 NewShortArray(v, 0);
                 AddShortToArray(v, 0x0102);
                 return v;
               },
               [](Bytes& b) { b.u8(15).i32(1).i32(0).i16(0).i16(0x0102); }});
  c.push_back({"int32 array",
               [](auto&) {
                 champvar v;
                 NewLongArray(v, 0);
                 AddLongToArray(v, -7);
                 AddLongToArray(v, 0x01020304);
                 return v;
               },
               [](Bytes& b) { b.u8(16).i32(2).i32(0).i32(0).i32(-7).i32(0x01020304); }});
  c.push_back({"time array",
               [](auto&) {
                 champvar v;
                 NewTimeArray(v, 0);
                 AddTimeToArray(v, 3600);
                 return v;
               },
               [](Bytes& b) { b.u8(32).i32(1).i32(0).i32(0).i32(3600); }});
  c.push_back({"date array",
               [](auto&) {
                 champvar v;
                 NewDateArray(v, 0);
                 AddDateToArray(v, {1, 2, 1999});
                 return v;
               },
               [](Bytes& b) { b.u8(17).i32(1).i32(0).i16(0).i16(0).i16(0).i16(1).i16(2).i16(1999); }});
  c.push_back({"text array",
               [](auto&) {
                 champvar v;
                 NewStrArray(v, 0);
                 AddMacStringToArray(v, "ab", 2);
                 return v;
               },
               [](Bytes& b) { b.u8(18).i32(1).i32(0).i16(0).i16(2).raw("ab"); }});
  c.push_back({"picture array",
               [](auto&) {
                 champvar v;
                 NewPictArray(v, 0);
                 vkit::VPicture p;
                 p.EncapsulateBlob("P", 1);
                 AddPictToArray(v, p);
                 return v;
               },
               [](Bytes& b) { b.u8(19).i32(1).i32(0).i32(0).i32(25).raw("VPIC").raw({1, 0, 0, 0}).le32(0).le32(0).le32(0).le32(1).raw("P"); }});
  c.push_back({"fixed string array",
               [](auto&) {
                 champvar v;
                 NewStrFixArray(v, 10, 0);
                 AddMacStringToArray(v, "hey", 3);
                 return v;
               },
               [](Bytes& b) {
                 b.u8(21).i32(1).i32(0).i16(12).raw(std::string(12, '\0')).pstr("hey").raw(std::string(8, '\0'));
               }});
  c.push_back({"boolean array of 7",
               [](auto&) {
                 champvar v;
                 NewBoolArray(v, 0);
                 for (int i = 1; i <= 7; ++i) AddBoolToArray(v, i % 2 == 1);
                 return v;
               },
               [](Bytes& b) { b.u8(22).i32(7).i32(0).u8(0xAA); }});
  c.push_back({"boolean array of 8",
               [](auto&) {
                 champvar v;
                 NewBoolArray(v, 0);
                 for (int i = 1; i <= 8; ++i) AddBoolToArray(v, true);
                 return v;
               },
               [](Bytes& b) { b.u8(22).i32(8).i32(0).u8(0xFE).u8(0x01); }});
  c.push_back({"blob array",
               [](auto&) {
                 champvar v;
                 NewBlobArray(v, 0);
                 char** h = nouvhandle(2);
                 std::memcpy(*h, "\x09\x08", 2);
                 AddBlobToArray(v, h);
                 effhandle(h);
                 return v;
               },
               [](Bytes& b) { b.u8(31).i32(1).i32(0).i32(0).i32(2).raw({9, 8}); }});
  c.push_back({"unicode array",
               [](auto&) {
                 champvar v;
                 NewStrUnicodeArray(v, 0);
                 AddStringToArray(v, vkit::VString("ok"));
                 return v;
               },
               [](Bytes& b) { b.u8(34).i32(1).i32(0).i32(0).i32(2).utf16(u"ok"); }});
  c.push_back({"object array",
               [](auto&) {
                 champvar v;
                 NewObjectArray(v, 0);
                 auto o = vkit::AdoptRef(new vkit::VJSONObject);
                 AddObjectToArray(v, o.Get());
                 return v;
               },
               [](Bytes& b) { b.u8(39).i32(1).i32(0).i32(0).i32(2).raw("{}"); }});
  c.push_back({"two-dimensional array",
               [](auto&) {
                 champvar v;
                 New2DArray(v, kCV_ArrayLong, 0);
                 InsertArrayElems(v, 1, 1);
                 champvar row;
                 NewLongArray(row, 0);
                 AddLongToArray(row, 5);
                 champvar old;
                 LoadRow(*v.GetBlock() + kArrayRecordSize, old);
                 effcv(old);
                 StoreRow(*v.GetBlock() + kArrayRecordSize, row);
                 return v;
               },
               [](Bytes& b) {
                 b.u8(13).i32(1).i32(0);
                 b.u8(16).i32(0).i32(0).i32(0);          // row 0
                 b.u8(16).i32(1).i32(0).i32(0).i32(5);   // row 1
               }});
  return c;
}

TEST_F(ValueForms, EveryKindMatchesItsGoldenBytesInBothFormsAndOrdersAndReadsBack) {
  for (const Case& c : Cases()) {
    for (bool swap : {false, true}) {
      SCOPED_TRACE(std::string(c.fName) + (swap ? " swapped" : ""));
      champvar cv = c.fMake(*fContext);
      Bytes expected(swap);
      c.fBytes(expected);

      sWORD berr = 0;
      std::vector<uint8_t> buffer = WriteBuffer(cv, swap, fContext.get(), &berr);
      EXPECT_EQ(berr, 0);
      EXPECT_EQ(buffer, expected.Get());
      vkit::VError serr = vkit::VE_OK;
      std::vector<uint8_t> stream = WriteStream(cv, swap, fContext.get(), &serr);
      EXPECT_EQ(serr, vkit::VE_OK);
      EXPECT_EQ(stream, expected.Get());

      champvar back;
      sLONG pos = 0;
      ASSERT_EQ(ReadBuffer(buffer, swap, back, fContext.get(), &pos), 0);
      EXPECT_EQ(pos, sLONG(buffer.size()));
      EXPECT_EQ(back.GetKind(), cv.GetKind());
      // Legacy texts read back are cut to 32000 bytes (checked on their own below).
      bool exact = std::string(c.fName) != "text of 32767 bytes";
      if (exact) {
        EXPECT_EQ(WriteBuffer(back, swap, fContext.get()), expected.Get());
      }
      effcv(back);
      ASSERT_EQ(ReadStream(stream, swap, back, fContext.get()), vkit::VE_OK);
      if (exact) {
        EXPECT_EQ(WriteStream(back, swap, fContext.get()), expected.Get());
      }
      effcv(back);
      effcv(cv);
    }
  }
}

TEST_F(ValueForms, ReadBackValuesAreTheWrittenOnes) {
  champvar text = test::TextCell(std::string(32768, 'y'));
  char** h = nouvhandle(32768, 'y');
  effcv(text);
  text = Cell(kCV_Text);
  text.SetText(ccrecord{-1, h});
  for (bool swap : {false, true}) {
    std::vector<uint8_t> bytes = WriteBuffer(text, swap, nullptr);
    Bytes head(swap);
    head.u8(2).i16(-1).i32(32768);
    ASSERT_GE(bytes.size(), head.Get().size());
    EXPECT_TRUE(std::equal(head.Get().begin(), head.Get().end(), bytes.begin()));
    champvar back;
    ASSERT_EQ(ReadBuffer(bytes, swap, back, nullptr), 0);
    EXPECT_EQ(back.GetText().GetByteCount(), 32000);  // texts read back are cut to 32000 bytes
    effcv(back);
  }
  effcv(text);

  // A pointer read back with a context designates the same variable and elements.
  champvar p = Cell(kCV_Pointer);
  p.SetPointer(fContext->CreateVariablePointer(kScopeInterprocess, Name("list"), 2, 5));
  std::vector<uint8_t> bytes = WriteStream(p, false, fContext.get());
  champvar back;
  ASSERT_EQ(ReadStream(bytes, false, back, fContext.get()), vkit::VE_OK);
  vkit::VString textForm;
  VQ7Pointer::ToString(VQ7Pointer::FromCell(back), fContext.get(), textForm);
  EXPECT_EQ(textForm, vkit::VString("-><>list{2}{5}"));
  EXPECT_TRUE(VQ7Pointer::Equal(fContext.get(), VQ7Pointer::FromCell(p), VQ7Pointer::FromCell(back)));
  effcv(back);
  // Without a context the stream gives no pointer; the buffer names it from its bytes.
  ASSERT_EQ(ReadStream(bytes, false, back, nullptr), vkit::VE_OK);
  EXPECT_EQ(back.GetPointer(), nullptr);
  effcv(back);
  ASSERT_EQ(ReadBuffer(bytes, false, back, nullptr), 0);
  ASSERT_NE(back.GetPointer(), nullptr);
  effcv(back);
  effcv(p);
}

TEST_F(ValueForms, SwappedWritesReadUnswappedGiveReversedIntegersButTheSameReals) {
  champvar a;
  NewRealArray(a, 0);
  AddRealToArray(a, 1.5);
  std::vector<uint8_t> bytes = WriteBuffer(a, true, nullptr);
  champvar back;
  EXPECT_EQ(ReadBuffer(bytes, false, back, nullptr), -1);  // the count 1 read reversed is beyond the bytes
  effcv(a);
  champvar r = Cell(kCV_Real);
  r.SetReal(1.5);
  ASSERT_EQ(ReadBuffer(WriteBuffer(r, true, nullptr), false, back, nullptr), 0);
  EXPECT_EQ(back.GetReal(), 1.5);
  champvar n = Cell(kCV_Long);
  n.SetLong(1);
  ASSERT_EQ(ReadBuffer(WriteBuffer(n, true, nullptr), false, back, nullptr), 0);
  EXPECT_EQ(back.GetLong(), 0x01000000);
}

TEST_F(ValueForms, KindsWithoutFormFailAfterTheirKindByte) {
  champvar s = Cell(kCV_String);
  champvar n = Cell(kCV_Null);
  champvar l8;
  NewLong8Array(l8, 1);
  for (champvar* cv : {&s, &l8}) {
    sWORD err = 0;
    EXPECT_EQ(WriteBuffer(*cv, false, nullptr, &err), std::vector<uint8_t>{cv->GetKind()});
    EXPECT_EQ(err, kErrNoByteForm);
    vkit::StErrorContextInstaller errors(false, true);
    vkit::VError serr = vkit::VE_OK;
    EXPECT_EQ(WriteStream(*cv, false, nullptr, &serr), std::vector<uint8_t>{cv->GetKind()});
    EXPECT_EQ(serr, vkit::VKIT_ERROR(3));
  }
  // The null value has a buffer form (its kind byte) but no stream form.
  sWORD err = 1;
  EXPECT_EQ(WriteBuffer(n, false, nullptr, &err), std::vector<uint8_t>{255});
  EXPECT_EQ(err, 0);
  {
    vkit::StErrorContextInstaller errors(false, true);
    vkit::VError serr = vkit::VE_OK;
    WriteStream(n, false, nullptr, &serr);
    EXPECT_EQ(serr, vkit::VKIT_ERROR(3));
  }
  // Reading such a kind byte gives an undefined value and no error.
  champvar back;
  EXPECT_EQ(ReadBuffer({26}, false, back, nullptr), 0);
  EXPECT_EQ(back.GetKind(), kCV_Undefined);
  EXPECT_EQ(ReadStream({0}, false, back, nullptr), vkit::VE_OK);
  EXPECT_EQ(back.GetKind(), kCV_Undefined);
  EXPECT_EQ(ReadStream({255}, false, back, nullptr), vkit::VE_OK);
  EXPECT_EQ(back.GetKind(), kCV_Null);
  effcv(l8);
}

TEST_F(ValueForms, PointersThatCannotBeWrittenFail) {
  champvar p = Cell(kCV_Pointer);
  p.SetPointer(fContext->CreateVariablePointer(kScopeProcess, Name("v"), -1, -1));
  sWORD err = 0;
  EXPECT_EQ(WriteBuffer(p, false, nullptr, &err), (std::vector<uint8_t>{40, 0, 0, 0, 0, 0}));
  EXPECT_EQ(err, kErrNoByteForm);
  vkit::StErrorContextInstaller errors(false, true);
  vkit::VError serr = vkit::VE_OK;
  EXPECT_EQ(WriteStream(p, false, nullptr, &serr), (std::vector<uint8_t>{40, 0, 0, 0, 0, 0}));
  EXPECT_EQ(serr, vkit::VKIT_ERROR(1));
  effcv(p);
}

TEST_F(ValueForms, DamagedInputFailsCleanly) {
  struct Bad {
    const char* fName;
    std::vector<uint8_t> fBytes;
  };
  const std::vector<Bad> bad = {
      {"cut int32", {9, 1, 2}},
      {"text longer than its bytes", {2, 10, 0, 'a'}},
      {"negative long text length", {2, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"huge array count", {16, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0}},
      {"negative array count", {16, 0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
      {"unicode count beyond the bytes", {33, 0, 0, 0, 0x40, 'a', 0}},
      {"bad fixed string element size", {21, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0}},
      {"fixed string longer than its element", {21, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 5, 0}},
      {"fixed string longer than declared", {24, 2, 0, 3, 'a', 'b', 'c'}},
      {"flattened name of 512 bytes", {40, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0}},
      {"row that is no array", {13, 0, 0, 0, 0, 0, 0, 0, 0, 9, 1, 0, 0, 0}},
      {"json count beyond the bytes", {38, 100, 0, 0, 0, '{', '}'}},
      {"json that does not parse", {38, 2, 0, 0, 0, '{', '{'}},
      {"bin count beyond the bytes", {38, 5, 0, 0, 0, '"', 'b', 'i', 'n', '"', 9, 0, 0, 0, 0, 0, 0, 0}},
      {"blob array element beyond the bytes", {31, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0}},
  };
  vkit::StErrorContextInstaller errors(false, true);
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.fName);
    champvar cv;
    std::memset(&cv, 0x5A, sizeof cv);
    EXPECT_NE(ReadBuffer(b.fBytes, false, cv, fContext.get()), 0);
    EXPECT_EQ(cv.GetKind(), kCV_Undefined);
    EXPECT_NE(ReadStream(b.fBytes, false, cv, fContext.get()), vkit::VE_OK);
    EXPECT_EQ(cv.GetKind(), kCV_Undefined);
  }
}

TEST_F(ValueForms, LegacyPointerNamesOfThirtyTwoBytesReadBackAsNoRecord) {
  Bytes b(false);
  b.u8(23).u8(1).u8(1).i32(0).pstr(std::string(32, 'n'));
  champvar cv;
  EXPECT_EQ(ReadBuffer(b.Get(), false, cv, nullptr), 0);
  EXPECT_EQ(cv.GetKind(), kCV_LegacyPointer);
  EXPECT_EQ(cv.GetRecordBlock(), nullptr);
  effcv(cv);
}

TEST_F(ValueForms, ObjectsWithoutJSONTextTravelInBinaryForm) {
  // A collection holding only undefined has no JSON text in the strict writer.
  vkit::VJSONValue undefinedValue;
  buffertemp b;
  InitBufTempForWrite(b, false);
  ASSERT_EQ(AddJSONValueToBuff(b, undefinedValue, nullptr), 0);
  std::string head(GetBuffPtr(b) + 4, 5);
  EXPECT_EQ(head, "\"bin\"");
  b.position = 0;
  vkit::VJSONValue back(vkit::JSON_true);
  EXPECT_EQ(GetJSONValueFromBuff(b, back), 0);
  EXPECT_TRUE(back.IsUndefined());
  KillBuff(b);

  // Text that merely contains "bin" is ordinary text.
  champvar o = Cell(kCV_Object);
  auto* obj = new vkit::VJSONObject;
  obj->SetProperty("bin", vkit::VJSONValue("bin"));
  o.SetObject(obj);
  champvar r;
  ASSERT_EQ(ReadStream(WriteStream(o, false, nullptr), false, r, nullptr), vkit::VE_OK);
  vkit::VString s;
  ASSERT_TRUE(r.GetObject()->GetPropertyAsString("bin", s));
  EXPECT_EQ(s, vkit::VString("bin"));
  effcv(r);
  effcv(o);
}

TEST_F(ValueForms, ResolvedPointersNameEachVariableOnceWithItsValue) {
  champvar value = Cell(kCV_Long);
  value.SetLong(42);
  ASSERT_EQ(fContext->SetVariable(kScopeProcess, Name("total"), 0, value, 0), 0);
  champvar p1 = Cell(kCV_Pointer), p2 = Cell(kCV_Pointer);
  p1.SetPointer(fContext->CreateVariablePointer(kScopeProcess, Name("total"), -1, -1));
  p2.SetPointer(fContext->CreateVariablePointer(kScopeProcess, Name("total"), -1, -1));
  std::vector<vkit::VRefPtr<VQ7Pointer>> pointers;
  buffertemp b;
  InitBufTempForWrite(b, false);
  ASSERT_EQ(AddChampVarToBuff_WithResolvedPointer(b, p1, fContext.get(), pointers), 0);
  ASSERT_EQ(AddChampVarToBuff_WithResolvedPointer(b, p2, fContext.get(), pointers), 0);
  Bytes expected(false);
  expected.u8(40).u8(1).i32(-1).i32(-1).i32(4).u8(0).pstr("p1").u8(9).i32(42);
  expected.u8(40).u8(1).i32(-1).i32(-1).i32(4).u8(0).pstr("p1").u8(5);
  EXPECT_EQ(std::vector<uint8_t>(GetBuffPtr(b), GetBuffPtr(b) + GetBuffLen(b)), expected.Get());
  EXPECT_EQ(pointers.size(), 2u);
  KillBuff(b);
  effcv(p1);
  effcv(p2);
}

}  // namespace
}  // namespace q7
