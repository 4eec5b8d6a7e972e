#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "language/values/calls/VLanguageParameterList.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/forms/BufferValues.h"
#include "language/values/pointers/ILanguageContext.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "language/values/tests/CellTestHelpers.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/text/VCollator.h"

namespace q7 {
namespace {

using vkit::VE_OK;

// Process variables by name; assignments are recorded.
class VariablesContext : public ILanguageContext {
 public:
  uint32_t GetOwnerID() const override { return 7; }
  bool IsLocalDates() const override { return true; }
  const vkit::VCollator* GetCollator() const override { return fCollator.Get(); }
  VQ7Pointer* CreateVariablePointer(uint8_t scope, const uint8_t* tokenName, sLONG i1, sLONG i2) override {
    return VQ7Pointer::CreateVariablePointerWithStackFrame(scope, tokenName, i1, i2, 7);
  }
  bool ResolveVariableName(const uint8_t* tokenName, uint8_t, uint32_t, uint8_t* buffer, sLONG size) override {
    std::memcpy(buffer, tokenName, std::min<sLONG>(tokenName[0] + 1, size));
    return true;
  }
  bool FlattenVariableName(uint8_t scope, const uint8_t* tokenName, bool, uint8_t* buffer, sLONG size,
                           sLONG* outLength) override {
    if (tokenName[0] + 2 > size) return false;
    buffer[0] = scope;
    std::memcpy(buffer + 1, tokenName, tokenName[0] + 1);
    *outLength = tokenName[0] + 2;
    return true;
  }
  bool UnflattenVariableName(const uint8_t* bytes, sLONG count, sLONG* outConsumed, uint8_t* outScope,
                             uint8_t* outName, sLONG nameSize, bool) override {
    if (count < 3 || bytes[0] > 3 || bytes[1] + 2 > count || bytes[1] + 1 > nameSize) return false;
    *outScope = bytes[0];
    std::memcpy(outName, bytes + 1, bytes[1] + 1);
    *outConsumed = bytes[1] + 2;
    return true;
  }
  champvar* GetVariableValue(uint8_t, const uint8_t*, uint32_t) override { return nullptr; }
  ILanguageContext* GetVariableContext(uint8_t, const uint8_t*, uint32_t) override { return this; }
  int SetVariable(uint8_t, const uint8_t* tokenName, uint32_t, champvar& value, unsigned) override {
    fAssigned[std::string(reinterpret_cast<const char*>(tokenName + 1), tokenName[0])] = cv2long(value);
    effcv(value);
    return 0;
  }
  std::map<std::string, sLONG> fAssigned;
  vkit::VRefPtr<vkit::VCollator> fCollator{vkit::AdoptRef(vkit::VCollator::Create("en"))};
};

champvar PointerTo(const char* name) {
  uint8_t token[256];
  token[0] = uint8_t(std::strlen(name));
  std::memcpy(token + 1, name, token[0]);
  champvar cv;
  cv.fKind = kCV_Pointer;
  cv.SetPointer(VQ7Pointer::CreateVariablePointerWithStackFrame(kScopeProcess, token, -1, -1, 7));
  return cv;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> ints, bool swap) {
  vkit::VPtrStream s;
  s.SetNeedSwap(swap);
  s.OpenWriting();
  for (int v : ints) s.PutLong(v);
  s.CloseWriting();
  return s.StealData();
}

TEST(ParameterList, CellsSettersAndGetters) {
  VLanguageParameterList list(3, kCV_Long);
  ASSERT_EQ(list.GetCount(), 3);
  EXPECT_EQ(list.GetCell(0)->fKind, kCV_Long);
  EXPECT_EQ(list.GetCell(2)->fKind, kCV_Undefined);
  list.SetLong(1, 5);
  EXPECT_EQ(list.GetCell(1)->fKind, kCV_Long);
  EXPECT_EQ(list.GetLong(1), 5);
  list.SetBool(0, true);
  EXPECT_EQ(list.GetCell(0)->GetLong(), 1);
  champvar real = test::RealCell(0.6);
  list.SetValue(2, real);
  EXPECT_TRUE(list.GetBool(2));
  EXPECT_FALSE(list.GetBool(3));
  list.SetLong(3, 1);  // outside: nothing
  VLanguageParameterList texts(2, kCV_Undefined);
  texts.SetText(1, vkit::VString("12"));
  EXPECT_EQ(texts.GetCell(1)->fKind, kCV_Unicode);
  EXPECT_EQ(VLanguageParameterList(0, kCV_Long).GetCount(), 0);
}

TEST(ParameterList, WholeListRoundTripsInBothByteOrders) {
  for (bool swap : {false, true}) {
    VLanguageParameterList list(3, kCV_Real);
    list.SetText(1, vkit::VString("héllo"));
    list.SetLong(2, -42);
    vkit::VPtrStream out;
    out.SetNeedSwap(swap);
    out.OpenWriting();
    ASSERT_EQ(list.WriteToStream(out, nullptr), VE_OK);
    out.CloseWriting();
    std::vector<uint8_t> bytes = out.StealData();
    vkit::VPtrStream in(bytes.data(), bytes.size());
    in.SetNeedSwap(swap);
    in.OpenReading();
    VLanguageParameterList read(1, kCV_Undefined);
    ASSERT_EQ(read.ReadFromStream(in), VE_OK);
    ASSERT_EQ(read.GetCount(), 3);
    EXPECT_EQ(read.GetCell(0)->fKind, kCV_Real);
    vkit::VString text;
    CVToString(*read.GetCell(1), text);
    EXPECT_EQ(text.ToUTF8(), "héllo");
    EXPECT_EQ(read.GetLong(2), -42);
  }
  VLanguageParameterList empty(0, kCV_Undefined);
  vkit::VPtrStream out;
  out.OpenWriting();
  empty.WriteToStream(out, nullptr);
  out.CloseWriting();
  EXPECT_EQ(out.GetBuffer(), std::vector<uint8_t>(8, 0));
}

TEST(ParameterList, CountsAndLengthsFromOutsideAreChecked) {
  const struct {
    std::vector<uint8_t> bytes;
    bool ok;
  } cases[] = {
      {Bytes({0, 0}, false), true},                 // empty list
      {Bytes({3, 1 << 30}, false), false},          // length beyond the stream
      {Bytes({-1, 4, 0}, false), false},            // negative count
      {Bytes({1000, 4, 0}, false), false},          // more values than bytes
      {Bytes({2, 4, 0x7FFFFF02}, false), false},    // a text longer than the bytes
      {Bytes({1}, false), false},                   // truncated header
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    vkit::StErrorContextInstaller errors(false, true);
    vkit::VPtrStream in(cases[i].bytes.data(), cases[i].bytes.size());
    in.OpenReading();
    VLanguageParameterList list(2, kCV_Long);
    EXPECT_EQ(list.ReadFromStream(in) == VE_OK, cases[i].ok) << i;
    EXPECT_EQ(list.GetCount(), 0) << i;  // emptied first, whatever came
    vkit::VPtrStream again(cases[i].bytes.data(), cases[i].bytes.size());
    again.OpenReading();
    VariablesContext context;
    VLanguageParameterList pointers(2, kCV_Long);
    pointers.ReadPointerValuesFromStream(again, &context);  // never reads past the bytes
  }
}

TEST(ParameterList, ResultIsConvertedIntoTheResultKind) {
  auto reply = [](const champvar& value) {
    buffertemp b;
    InitBufTempForWrite(b, false);
    AddChampVarToBuff(b, value, nullptr);
    vkit::VPtrStream s;
    s.OpenWriting();
    s.PutLong(GetBuffLen(b));
    s.PutData(GetBuffPtr(b), GetBuffLen(b));
    s.CloseWriting();
    KillBuff(b);
    return s.StealData();
  };
  VLanguageParameterList list(1, kCV_Long);
  list.SetLong(0, 9);
  std::vector<uint8_t> bytes = reply(test::RealCell(2.5));
  vkit::VPtrStream in(bytes.data(), bytes.size());
  in.OpenReading();
  EXPECT_EQ(list.ReadResultFromStream(in), VE_OK);
  EXPECT_EQ(list.GetLong(0), 2);
  champvar text = test::UnicodeCell("abc");
  bytes = reply(text);
  DisposeCV(text);
  vkit::VPtrStream in2(bytes.data(), bytes.size());
  in2.OpenReading();
  EXPECT_EQ(list.ReadResultFromStream(in2), VE_OK);
  EXPECT_EQ(list.GetLong(0), 2);  // a text does not convert: unchanged
}

TEST(ParameterList, PointerParametersTravelOnceAndComeBackByNumber) {
  VariablesContext context;
  VLanguageParameterList list(4, kCV_Undefined);
  champvar a = PointerTo("vTotal");
  champvar b = PointerTo("vTotal");
  list.SetValue(1, a);
  list.SetValue(2, b);
  list.SetLong(3, 8);
  vkit::VPtrStream out;
  out.OpenWriting();
  ASSERT_EQ(list.WriteParamsToStream(out, &context), VE_OK);
  out.CloseWriting();
  std::vector<uint8_t> sent = out.StealData();
  vkit::VPtrStream in(sent.data(), sent.size());
  in.OpenReading();
  EXPECT_EQ(in.GetLong(), 4);
  sLONG length = in.GetLong();
  EXPECT_EQ(sLONG(sent.size()), 8 + length);

  // The reply: p1 (the variable) and p3 (not a pointer: skipped).
  buffertemp reply;
  InitBufTempForWrite(reply, false);
  const uint8_t p1[] = {2, 'p', '1'}, p3[] = {2, 'p', '3'};
  AddStrToBuff(reply, p1);
  AddChampVarToBuff(reply, test::LongCell(77), nullptr);
  AddStrToBuff(reply, p3);
  AddChampVarToBuff(reply, test::LongCell(5), nullptr);
  vkit::VPtrStream back;
  back.OpenWriting();
  back.PutLong(2);
  back.PutLong(GetBuffLen(reply));
  back.PutData(GetBuffPtr(reply), GetBuffLen(reply));
  back.CloseWriting();
  KillBuff(reply);
  std::vector<uint8_t> bytes = back.StealData();
  vkit::VPtrStream replyIn(bytes.data(), bytes.size());
  replyIn.OpenReading();
  EXPECT_EQ(list.ReadPointerValuesFromStream(replyIn, &context), VE_OK);
  EXPECT_EQ(context.fAssigned, (std::map<std::string, sLONG>{{"vTotal", 77}}));

  // An entry whose name runs past the bytes ends the reading; nothing is assigned.
  context.fAssigned.clear();
  std::vector<uint8_t> cut = Bytes({1, 4, 0x7031FF}, false);
  vkit::VPtrStream cutIn(cut.data(), cut.size());
  cutIn.OpenReading();
  EXPECT_EQ(list.ReadPointerValuesFromStream(cutIn, &context), VE_OK);
  EXPECT_TRUE(context.fAssigned.empty());
}

}  // namespace
}  // namespace q7
