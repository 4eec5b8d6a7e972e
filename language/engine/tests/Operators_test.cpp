#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "language/code/tokens/TokenKinds.h"
#include "language/engine/operators/Operators.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/text/VConverterData.h"
#include "platform/pigment/VPicture.h"

namespace q7 {
namespace {

champvar Long(sLONG v) { champvar c; c.fKind = kCV_Long; c.fFlag = 0; c.SetLong(v); return c; }
champvar Long8(sLONG8 v) { champvar c; c.fKind = kCV_Long8; c.fFlag = 0; c.SetLong8(v); return c; }
champvar RealV(Real v) { champvar c; c.fKind = kCV_Real; c.fFlag = 0; c.SetReal(v); return c; }
champvar Bool(bool v) { champvar c; c.fKind = kCV_Boolean; c.fFlag = 0; c.SetBool(v); return c; }
champvar Time(sLONG v) { champvar c; c.fKind = kCV_Time; c.fFlag = 0; c.SetLong(v); return c; }
champvar Date(short d, short m, short y) { champvar c; c.fKind = kCV_Date; c.fFlag = 0; c.SetDate(datum{d, m, y}); return c; }
champvar Kind(uint8_t k) { champvar c; BuildEmptyCV(k, 0, c); return c; }
champvar Text(const char* s) { champvar c; VStringToCV(vkit::VString(s), c); return c; }
champvar Fix(const std::string& s) {
  champvar c;
  c.fKind = kCV_StrFix;
  c.fFlag = 0;
  c.SetFixLength(255);
  c.FixPString()[0] = uint8_t(s.size());
  std::memcpy(c.FixPString() + 1, s.data(), s.size());
  return c;
}

// Runs one operation on copies of the operands and keeps the result for inspection.
struct Op {
  champvar fResult;
  sWORD fError;
  Op(champvar l, uint8_t op, champvar r, const VOperatorEnvironment& env = {}, bool negate = false) {
    fError = do_oper(&l, &r, op, &fResult, negate, env);
    effcv(l);
    effcv(r);
  }
  ~Op() { effcv(fResult); }
  bool B() const { EXPECT_EQ(fResult.GetKind(), kCV_Boolean); return fResult.GetBool(); }
  std::string S() const { vkit::VString s; CVToString(fResult, s); return s.ToUTF8(); }
};

TEST(Operators, IntegersWrapDivideSafelyAndPromote) {
  EXPECT_EQ(Op(Long(INT_MAX), kOpPlus, Long(1)).fResult.GetLong(), INT_MIN);
  EXPECT_EQ(Op(Long(7), kOpDivide, Long(2)).fResult.GetReal(), 3.5);
  struct { sLONG l, r; uint8_t op; sLONG want; } cases[] = {
      {5, 0, kOpIntDivide, 0},        {5, 0, kOpModulo, 0},        {-7, 2, kOpIntDivide, -3},
      {-7, 2, kOpModulo, -1},         {INT_MIN, -1, kOpIntDivide, INT_MIN}, {INT_MIN, -1, kOpModulo, 0},
      {1, 32, kOpShiftLeft, 0},       {-8, 1, kOpShiftRight, 0x7FFFFFFC}, {1, 31, kOpBitSet, INT_MIN + 1},
      {5, 40, kOpBitSet, 5},          {7, 1, kOpBitClear, 5},      {6, 3, kOpAnd, 2},
      {6, 3, kOpBitOr, 5},            {6, 3, kOpOr, 7},
  };
  for (auto& c : cases) {
    Op o(Long(c.l), c.op, Long(c.r));
    EXPECT_EQ(o.fError, 0);
    EXPECT_EQ(o.fResult.GetKind(), kCV_Long) << int(c.op);
    EXPECT_EQ(o.fResult.GetLong(), c.want) << c.l << " op " << int(c.op) << " " << c.r;
  }
  EXPECT_FALSE(Op(Long(1), kOpBitTest, Long(40)).B());
  EXPECT_TRUE(Op(Long(-1), kOpBitTest, Long(31)).B());
  // 64-bit: a 32-bit right operand is promoted; bitwise operators are refused.
  Op big(Long8(1LL << 40), kOpPlus, Long(1));
  EXPECT_EQ(big.fResult.GetKind(), kCV_Long8);
  EXPECT_EQ(big.fResult.GetLong8(), (1LL << 40) + 1);
  EXPECT_EQ(Op(Long8(5), kOpModulo, Long8(0)).fResult.GetLong8(), 0);
  EXPECT_EQ(Op(Long8(5), kOpAnd, Long8(1)).fError, kOperNumericRefused);
  // A real operand of a bitwise operator is rounded to an integer first.
  EXPECT_EQ(Op(RealV(6.4), kOpAnd, Long(3)).fResult.GetLong(), 2);
  // Unary minus reaches the operator as the negate flag.
  EXPECT_EQ(Op(Long(3), kOpMinus, Long(2), {}, true).fResult.GetLong(), 5);
}

TEST(Operators, RealsCompareWithTheContextsTolerance) {
  VOperatorEnvironment env;
  EXPECT_TRUE(Op(RealV(0.1), kOpPlus, RealV(0.2), env).fResult.GetReal() > 0.3);
  Op sum(RealV(0.1), kOpPlus, RealV(0.2));
  EXPECT_TRUE(Op(sum.fResult, kOpEqual, RealV(0.3), env).B());
  VOperatorEnvironment exact;
  exact.fEpsilon = 0;
  EXPECT_FALSE(Op(RealV(0.1 + 0.2), kOpEqual, RealV(0.3), exact).B());
  EXPECT_FALSE(Op(RealV(1.0000001), kOpGreater, RealV(1), env).B());
  EXPECT_TRUE(Op(RealV(1.0000001), kOpGreaterEqual, RealV(1), env).B());
  EXPECT_TRUE(Op(RealV(1.1), kOpGreater, RealV(1), env).B());
  EXPECT_TRUE(std::isinf(Op(RealV(5), kOpDivide, RealV(0)).fResult.GetReal()));
  EXPECT_EQ(Op(RealV(7.5), kOpIntDivide, RealV(2)).fResult.GetReal(), 3);
  EXPECT_EQ(Op(RealV(-7), kOpModulo, RealV(2)).fResult.GetReal(), -1);
  EXPECT_EQ(Op(RealV(2), kOpPower, Long(10)).fResult.GetReal(), 1024);
  EXPECT_EQ(Op(RealV(2), kOpShiftLeft, RealV(1)).fResult.GetLong(), 4);
  EXPECT_EQ(Op(RealV(2), kOpStarPlus, RealV(1)).fError, kOperNumericRefused);
  // Mixed integer and real give reals.
  Op mixed(Long(1), kOpPlus, RealV(0.5));
  EXPECT_EQ(mixed.fResult.GetKind(), kCV_Real);
  EXPECT_EQ(mixed.fResult.GetReal(), 1.5);
}

TEST(Operators, DatesTimesAndBooleans) {
  Op next(Date(31, 12, 2023), kOpPlus, Long(1));
  ASSERT_EQ(next.fResult.GetKind(), kCV_Date);
  EXPECT_EQ(next.fResult.GetDate(), (datum{1, 1, 2024}));
  Op before(Long(1), kOpPlus, Date(31, 12, 2023));
  EXPECT_EQ(before.fResult.GetDate(), (datum{1, 1, 2024}));
  EXPECT_EQ(Op(Date(1, 3, 2024), kOpMinus, Date(1, 2, 2024)).fResult.GetReal(), 29);
  EXPECT_EQ(Op(Date(1, 3, 2024), kOpPlus, Date(1, 2, 2024)).fError, kOperDateRefused);
  EXPECT_TRUE(Op(Date(1, 2, 2024), kOpLess, Date(1, 3, 2024)).B());
  EXPECT_FALSE(Op(Date(1, 3, 2024), kOpLess, Date(1, 3, 2024)).B());
  EXPECT_EQ(Op(Date(1, 3, 2024), kOpTimes, Long(2)).fError, kOperKindsRefused);

  Op tt(Time(3600), kOpTimes, Time(2));
  EXPECT_EQ(tt.fResult.GetKind(), kCV_Real);
  EXPECT_EQ(tt.fResult.GetReal(), 7200);
  Op tn(Time(60), kOpPlus, RealV(1.5));
  EXPECT_EQ(tn.fResult.GetKind(), kCV_Real);
  EXPECT_EQ(tn.fResult.GetReal(), 61.5);
  Op ts(Time(60), kOpPlus, Time(30));
  EXPECT_EQ(ts.fResult.GetKind(), kCV_Time);
  EXPECT_EQ(ts.fResult.GetLong(), 90);
  EXPECT_EQ(Op(Time(5), kOpIntDivide, Time(0)).fResult.GetLong(), 0);
  EXPECT_EQ(Op(Time(5), kOpModulo, Time(0)).fResult.GetLong(), 0);

  EXPECT_TRUE(Op(Bool(true), kOpAnd, Bool(true)).B());
  EXPECT_TRUE(Op(Bool(false), kOpOr, Bool(true)).B());
  EXPECT_EQ(Op(Bool(false), kOpLess, Bool(true)).fError, kOperBooleanRefused);
  EXPECT_EQ(Op(Bool(true), kOpPlus, Long(1)).fError, kOperKindsRefused);
}

TEST(Operators, UnicodeTextsConcatenateCompareAndRepeat) {
  EXPECT_EQ(Op(Text("ab"), kOpPlus, Text("cd")).S(), "abcd");
  EXPECT_TRUE(Op(Text("abc"), kOpLess, Text("abd")).B());
  EXPECT_TRUE(Op(Text("abc"), kOpGreaterEqual, Text("abc")).B());
  EXPECT_TRUE(Op(Text("hello world"), kOpModulo, Text("world")).B());
  EXPECT_FALSE(Op(Text("hello worlds"), kOpModulo, Text("world")).B());
  EXPECT_EQ(Op(Text("ab"), kOpTimes, Long(3)).S(), "ababab");
  EXPECT_EQ(Op(Long(3), kOpTimes, Text("ab")).S(), "ababab");
  EXPECT_EQ(Op(Text("ab"), kOpTimes, Long(0)).S(), "");
  EXPECT_EQ(Op(Text("ab"), kOpPlus, Long(3)).fError, kOperKindsRefused);
  EXPECT_EQ(Op(Text("ab"), kOpMinus, Text("b")).fError, kOperTextRefused);
}

TEST(Operators, LegacyTextsKeepFixedStringsShortAndCapRepetition) {
  const std::string dir = Q7_LANGUAGE_SUPPORT_DIR;  // the code-page tables of legacy texts
  VConverterData::SetResourcesFolder(dir.substr(0, dir.rfind('/')));
  VOperatorEnvironment legacy;
  legacy.fUnicode = false;
  Op shortJoin(Fix("ab"), kOpPlus, Fix("cd"), legacy);
  EXPECT_EQ(shortJoin.fResult.GetKind(), kCV_StrFix);
  EXPECT_EQ(shortJoin.S(), "abcd");
  Op longJoin(Fix(std::string(200, 'x')), kOpPlus, Fix(std::string(100, 'y')), legacy);
  ASSERT_EQ(longJoin.fResult.GetKind(), kCV_Text);
  EXPECT_EQ(longJoin.fResult.GetText().GetByteCount(), 300);
  EXPECT_TRUE(Op(Fix("abc"), kOpLess, Fix("abd"), legacy).B());
  EXPECT_TRUE(Op(Fix("abc"), kOpEqual, Text("abc"), legacy).B());  // a Unicode operand is converted

  champvar r;
  const uint8_t bytes[] = {'a', 'b', 'c'};
  do_oper_mulquelq(&r, 20000, bytes, 3);
  EXPECT_EQ(r.GetKind(), kCV_Text);
  EXPECT_EQ(r.GetText().GetByteCount(), 31998);  // 32000 / 3 repetitions
  effcv(r);
  do_oper_mulquelq(&r, 0, bytes, 3);
  EXPECT_EQ(r.GetText().fBlock, nullptr);
  effcv(r);
}

TEST(Operators, NullAgainstEveryKind) {
  struct { champvar left; bool equal; } rows[] = {
      {Kind(kCV_Undefined), true}, {Long(0), false},          {RealV(0), false},
      {Text(""), false},           {Kind(kCV_Blob), false},   {Kind(kCV_Object), true},
      {Kind(kCV_Collection), true}, {Kind(kCV_Pointer), true}, {Kind(kCV_Null), true},
  };
  for (auto& row : rows) {
    const uint8_t kind = row.left.GetKind();
    champvar copy;  // copycv frees what the destination held first: an empty cell
    copy.fKind = kCV_Undefined;
    copy.fFlag = 0;
    copycv(row.left, copy);
    EXPECT_EQ(Op(row.left, kOpEqual, Kind(kCV_Null)).B(), row.equal) << int(kind);
    EXPECT_EQ(Op(copy, kOpNotEqual, Kind(kCV_Null)).B(), !row.equal) << int(kind);
  }
  champvar object;
  object.fKind = kCV_Object;
  object.SetObject(new vkit::VJSONObject());
  EXPECT_FALSE(Op(object, kOpEqual, Kind(kCV_Null)).B());
  EXPECT_FALSE(Op(Kind(kCV_Null), kOpEqual, Long(1)).B());
  EXPECT_EQ(Op(Kind(kCV_Null), kOpLess, Kind(kCV_Null)).fError, kOperKindsRefused);
  EXPECT_EQ(Op(Kind(kCV_Undefined), kOpPlus, Long(1)).fError, kOperKindsRefused);
  // An undefined left operand with * copies the right one: how every walk starts.
  EXPECT_EQ(Op(Kind(kCV_Undefined), kOpTimes, Text("x")).S(), "x");
}

TEST(Operators, PicturesHandleNullsEmptyAndMoves) {
  auto pic = [](bool withData) {
    champvar c;
    c.fKind = kCV_Picture;
    c.fFlag = 0;
    auto* p = new vkit::VPicture();
    if (withData) p->EncapsulateBlob("abc", 3);
    c.SetPicture(p);
    return c;
  };
  Op empty(pic(true), kOpTimes, Long(0));
  ASSERT_EQ(empty.fResult.GetKind(), kCV_Picture);
  EXPECT_TRUE(empty.fResult.GetPicture()->IsEmpty());
  Op copy(pic(false), kOpPlus, pic(true));
  ASSERT_NE(copy.fResult.GetPicture(), nullptr);
  EXPECT_EQ(copy.fResult.GetPicture()->GetDataSize(), 3u);
  Op moved(pic(true), kOpPlus, Long(5));
  EXPECT_EQ(moved.fResult.GetPicture()->GetSettings().fOffsetH, 5);
  EXPECT_EQ(Op(pic(true), kOpLess, pic(true)).fError, kOperPictureRefused);
  EXPECT_TRUE(Op(pic(false), kOpEqual, Kind(kCV_Null)).B());
}

}  // namespace
}  // namespace q7
