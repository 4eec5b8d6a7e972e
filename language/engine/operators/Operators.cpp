#include "language/engine/operators/Operators.h"

#include <cmath>
#include <limits>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/operators/NumberCore.h"
#include "language/engine/operators/OperatorParts.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/dates/Datum.h"
#include "language/values/numbers/NumericUtils.h"
#include "language/values/pointers/VQ7Pointer.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

namespace {

sLONG _ToLong(Real r) { return Num2Longint(&r); }

// Remainder of reals: both converted to 32-bit integers.
Real _RealModulo(Real l, Real r) { return Real(IntModulo(_ToLong(l), _ToLong(r))); }

sWORD _Reals(Real l, Real r, uint8_t op, champvar& res, Real eps) {
  bool b;
  switch (op) {
    case kOpPlus: SetRealCV(res, l + r); return 0;
    case kOpMinus: SetRealCV(res, l - r); return 0;
    case kOpDivide: SetRealCV(res, l / r); return 0;
    case kOpTimes: SetRealCV(res, l * r); return 0;
    case kOpPower: SetRealCV(res, std::pow(l, r)); return 0;
    case kOpIntDivide: SetRealCV(res, std::floor(l / r)); return 0;
    case kOpModulo: SetRealCV(res, _RealModulo(l, r)); return 0;
    default:
      if (CompareReals(l, r, op, eps, b)) {
        SetBooleanCV(res, b);
        return 0;
      }
      return kOperNumericRefused;
  }
}

sWORD _Longs(sLONG l, sLONG r, uint8_t op, champvar& res) {
  bool b;
  switch (op) {
    case kOpPlus: SetLongCV(res, WrapLong(int64_t(l) + r)); return 0;
    case kOpMinus: SetLongCV(res, WrapLong(int64_t(l) - r)); return 0;
    case kOpTimes: SetLongCV(res, WrapLong(int64_t(l) * r)); return 0;
    case kOpDivide: SetRealCV(res, Real(l) / Real(r)); return 0;
    case kOpPower: SetRealCV(res, std::pow(Real(l), Real(r))); return 0;
    case kOpAnd: SetLongCV(res, l & r); return 0;
    case kOpOr: SetLongCV(res, l | r); return 0;
    case kOpBitOr: SetLongCV(res, l ^ r); return 0;
    case kOpIntDivide: SetLongCV(res, IntDivide(l, r)); return 0;
    case kOpModulo: SetLongCV(res, IntModulo(l, r)); return 0;
    case kOpShiftRight: SetLongCV(res, r > 31 ? 0 : sLONG(uint32_t(l) >> (uint32_t(r) & 31))); return 0;
    case kOpShiftLeft: SetLongCV(res, r > 31 ? 0 : sLONG(uint32_t(l) << (uint32_t(r) & 31))); return 0;
    case kOpBitSet: {
      const uint32_t bit = uint32_t(r) & 63;
      SetLongCV(res, (r > 31 || bit > 31) ? l : sLONG(uint32_t(l) | (1u << bit)));
      return 0;
    }
    case kOpBitClear: {
      const uint32_t bit = uint32_t(r) & 63;
      SetLongCV(res, (r > 31 || bit > 31) ? l : sLONG(uint32_t(l) & ~(1u << bit)));
      return 0;
    }
    case kOpBitTest: {
      const uint32_t bit = uint32_t(r) & 63;
      SetBooleanCV(res, r <= 31 && ((int64_t(l) >> bit) & 1) != 0);
      return 0;
    }
    default:
      if (CompareExact(l, r, op, b)) {
        SetBooleanCV(res, b);
        return 0;
      }
      return kOperNumericRefused;
  }
}

sWORD _Long8s(sLONG8 l, sLONG8 r, uint8_t op, champvar& res) {
  bool b;
  auto set8 = [&](sLONG8 v) {
    res.fKind = kCV_Long8;
    res.fFlag = 0;
    res.SetLong8(v);
  };
  switch (op) {
    case kOpPlus: set8(WrapLong8(uint64_t(l) + uint64_t(r))); return 0;
    case kOpMinus: set8(WrapLong8(uint64_t(l) - uint64_t(r))); return 0;
    case kOpTimes: set8(WrapLong8(uint64_t(l) * uint64_t(r))); return 0;
    case kOpDivide: SetRealCV(res, Real(l) / Real(r)); return 0;
    case kOpPower: SetRealCV(res, std::pow(Real(l), Real(r))); return 0;
    case kOpIntDivide: set8(IntDivide(l, r)); return 0;
    case kOpModulo: set8(IntModulo(l, r)); return 0;
    default:
      if (CompareExact(l, r, op, b)) {
        SetBooleanCV(res, b);
        return 0;
      }
      return kOperNumericRefused;
  }
}

sWORD _Times(sLONG l, sLONG r, uint8_t op, champvar& res) {
  bool b;
  auto setTime = [&](sLONG v) {
    res.fKind = kCV_Time;
    res.fFlag = 0;
    res.SetLong(v);
  };
  switch (op) {
    case kOpPlus: setTime(WrapLong(int64_t(l) + r)); return 0;
    case kOpMinus: setTime(WrapLong(int64_t(l) - r)); return 0;
    case kOpDivide: SetRealCV(res, Real(l) / Real(r)); return 0;
    case kOpTimes: SetRealCV(res, Real(WrapLong(int64_t(l) * r))); return 0;
    case kOpPower: SetRealCV(res, std::pow(Real(l), Real(r))); return 0;
    case kOpIntDivide: setTime(IntDivide(l, r)); return 0;
    case kOpModulo: setTime(IntModulo(l, r)); return 0;
    default:
      if (CompareExact(l, r, op, b)) {
        SetBooleanCV(res, b);
        return 0;
      }
      return kOperNumericRefused;
  }
}

// A time and a number, both as seconds, order kept.
sWORD _TimeNumber(Real l, Real r, uint8_t op, champvar& res, Real eps) {
  switch (op) {
    case kOpLess: SetBooleanCV(res, l < r); return 0;
    case kOpGreater: SetBooleanCV(res, l > r); return 0;
    case kOpLessEqual: SetBooleanCV(res, l <= r); return 0;
    case kOpGreaterEqual: SetBooleanCV(res, l >= r); return 0;
    case kOpEqual:
    case kOpNotEqual:
    case kOpPlus:
    case kOpMinus:
    case kOpDivide:
    case kOpTimes:
    case kOpPower:
    case kOpIntDivide:
    case kOpModulo: return _Reals(l, r, op, res, eps);
    default: return kOperNumericRefused;
  }
}

sWORD _Dates(const datum& l, const datum& r, uint8_t op, champvar& res) {
  const bool eq = egald(&l, &r);
  switch (op) {
    case kOpMinus: SetRealCV(res, ConvertDateToDays(l) - ConvertDateToDays(r)); return 0;
    case kOpLess: SetBooleanCV(res, infd(&l, &r) && !eq); return 0;
    case kOpGreater: SetBooleanCV(res, supd(&l, &r) && !eq); return 0;
    case kOpEqual: SetBooleanCV(res, eq); return 0;
    case kOpNotEqual: SetBooleanCV(res, !eq); return 0;
    case kOpLessEqual: SetBooleanCV(res, infd(&l, &r)); return 0;
    case kOpGreaterEqual: SetBooleanCV(res, supd(&l, &r)); return 0;
    default: return kOperDateRefused;
  }
}

sWORD _DateNumber(const datum& d, Real n, uint8_t op, champvar& res) {
  if (op != kOpPlus && op != kOpMinus) return kOperKindsRefused;
  datum out;
  AddDaysToDate(d, op == kOpPlus ? n : -n, &out);
  res.fKind = kCV_Date;
  res.fFlag = 0;
  res.SetDate(out);
  return 0;
}

sWORD _Booleans(bool l, bool r, uint8_t op, champvar& res) {
  switch (op) {
    case kOpEqual: SetBooleanCV(res, l == r); return 0;
    case kOpNotEqual: SetBooleanCV(res, l != r); return 0;
    case kOpAnd: SetBooleanCV(res, l && r); return 0;
    case kOpOr: SetBooleanCV(res, l || r); return 0;
    default: return kOperBooleanRefused;
  }
}

// Whether a cell of a reference kind holds nothing (the "= null" of the language).
bool _HoldsNothing(const champvar& cv) {
  switch (cv.GetKind()) {
    case kCV_Picture: return !cv.GetPicture() || cv.GetPicture()->IsEmpty();
    case kCV_Object: return !cv.GetObject();
    case kCV_Collection: return !cv.GetCollection();
    case kCV_Pointer: return !cv.GetPointer();
    case kCV_LegacyPointer: {
      char** h = cv.GetRecordBlock();
      if (!h || !*h) return true;
      uint8_t nil[kLegacyPointerRecordSize];
      GetNullPointer(nil);
      return std::memcmp(*h, nil, sizeof nil) == 0;
    }
    default: return false;
  }
}

// "= null" with the null on the right (left of any kind) or on the left.
bool _EqualsNull(const champvar& other, bool otherIsLeft) {
  const uint8_t k = other.GetKind();
  if (k == kCV_Undefined || k == kCV_Null) return true;
  if (otherIsLeft) {
    switch (k) {
      case kCV_Picture: case kCV_Object: case kCV_Collection: case kCV_Pointer: case kCV_LegacyPointer:
        return _HoldsNothing(other);
      default: return false;
    }
  }
  switch (k) {
    case kCV_Picture: case kCV_Object: case kCV_Collection: case kCV_Pointer: return _HoldsNothing(other);
    default: return false;
  }
}

// Kinds that may stand against null (the left side of the table).
bool _AcceptsNull(uint8_t k) {
  switch (k) {
    case kCV_Undefined: case kCV_Boolean: case kCV_Long: case kCV_Long8: case kCV_Real: case kCV_Date:
    case kCV_Time: case kCV_Blob: case kCV_Text: case kCV_StrFix: case kCV_Unicode: case kCV_Picture:
    case kCV_Object: case kCV_Collection: case kCV_Pointer: case kCV_LegacyPointer: case kCV_Null:
      return true;
    default: return false;
  }
}

sWORD _Pointers(const champvar& l, const champvar& r, uint8_t op, champvar& res, const VOperatorEnvironment& env) {
  if (op != kOpEqual && op != kOpNotEqual) return kOperKindsRefused;
  const VQ7Pointer* a = VQ7Pointer::FromCell(l);
  const VQ7Pointer* b = VQ7Pointer::FromCell(r);
  // Only pointers of the current form compare; the older records convert when their
  // converter exists.
  if ((l.GetKind() != kCV_Pointer && !_HoldsNothing(l)) || (r.GetKind() != kCV_Pointer && !_HoldsNothing(r)))
    return kOperKindsRefused;
  bool eq = (!a && !b) || (a && b && VQ7Pointer::Equal(env.fContext, a, b));
  SetBooleanCV(res, op == kOpEqual ? eq : !eq);
  return 0;
}

sWORD _Dispatch(champvar& l, champvar& r, uint8_t op, champvar& res, const VOperatorEnvironment& env) {
  uint8_t lk = l.GetKind();
  uint8_t rk = r.GetKind();

  if (rk == kCV_Null || lk == kCV_Null) {
    if (op != kOpEqual && op != kOpNotEqual) return kOperKindsRefused;
    bool eq;
    if (rk == kCV_Null) {
      if (!_AcceptsNull(lk)) return kOperKindsRefused;
      eq = _EqualsNull(l, true);
    } else {
      eq = _EqualsNull(r, false);
    }
    SetBooleanCV(res, op == kOpEqual ? eq : !eq);
    return 0;
  }

  // Logical and bitwise operators take reals as 32-bit integers.
  switch (op) {
    case kOpAnd: case kOpOr: case kOpBitOr: case kOpShiftRight: case kOpShiftLeft: case kOpBitSet:
    case kOpBitClear: case kOpBitTest:
      if (lk == kCV_Real) { SetLongCV(l, _ToLong(l.GetReal())); lk = kCV_Long; }
      if (rk == kCV_Real) { SetLongCV(r, _ToLong(r.GetReal())); rk = kCV_Long; }
      break;
    default: break;
  }

  // Integer promotion, decided by the left operand.
  if (lk == kCV_Long8) {
    if (rk == kCV_Long) return _Long8s(l.GetLong8(), r.GetLong(), op, res);
    if (rk == kCV_Long8) return _Long8s(l.GetLong8(), r.GetLong8(), op, res);
    SetRealCV(l, Real(l.GetLong8()));
    lk = kCV_Real;
  } else if (lk == kCV_Long) {
    if (rk == kCV_Long) return _Longs(l.GetLong(), r.GetLong(), op, res);
    if (rk == kCV_Long8) return _Long8s(l.GetLong(), r.GetLong8(), op, res);
    SetRealCV(l, Real(l.GetLong()));
    lk = kCV_Real;
  }
  if (rk == kCV_Long) { SetRealCV(r, Real(r.GetLong())); rk = kCV_Real; }
  else if (rk == kCV_Long8) { SetRealCV(r, Real(r.GetLong8())); rk = kCV_Real; }

  switch (lk) {
    case kCV_Real: {
      const Real lv = l.GetReal();
      switch (rk) {
        case kCV_Real: return _Reals(lv, r.GetReal(), op, res, env.fEpsilon);
        case kCV_Text: case kCV_StrFix: case kCV_Unicode: return OperTextRepeat(r, lv, op, res, env);
        case kCV_Date: return _DateNumber(r.GetDate(), lv, op, res);
        case kCV_Picture: return OperPictureNumber(r, lv, op, res);
        case kCV_Time: return _TimeNumber(lv, Real(r.GetLong()), op, res, env.fEpsilon);
        default: return kOperKindsRefused;
      }
    }
    case kCV_Text: case kCV_StrFix: case kCV_Unicode:
      if (IsTextOperandKind(rk)) return OperTexts(l, r, op, res, env);
      if (rk == kCV_Real) return OperTextRepeat(l, r.GetReal(), op, res, env);
      return kOperKindsRefused;
    case kCV_Date:
      if (rk == kCV_Date) return _Dates(l.GetDate(), r.GetDate(), op, res);
      if (rk == kCV_Real) return _DateNumber(l.GetDate(), r.GetReal(), op, res);
      return kOperKindsRefused;
    case kCV_Boolean:
      if (rk == kCV_Boolean) return _Booleans(l.GetBool(), r.GetBool(), op, res);
      return kOperKindsRefused;
    case kCV_Time:
      if (rk == kCV_Time) return _Times(l.GetLong(), r.GetLong(), op, res);
      if (rk == kCV_Real) return _TimeNumber(Real(l.GetLong()), r.GetReal(), op, res, env.fEpsilon);
      return kOperKindsRefused;
    case kCV_Picture:
      if (rk == kCV_Picture) return OperPictures(l, r, op, res);
      if (rk == kCV_Real) return OperPictureNumber(l, r.GetReal(), op, res);
      if (IsTextOperandKind(rk)) return OperPictureText(l, r, op, res, env);
      return kOperKindsRefused;
    case kCV_Pointer: case kCV_LegacyPointer:
      return _Pointers(l, r, op, res, env);
    default:
      return kOperKindsRefused;
  }
}

}  // namespace

VOperatorEnvironment MakeOperatorEnvironment(VDBLanguageContext* context, Real epsilon) {
  VOperatorEnvironment env;
  env.fEpsilon = epsilon;
  if (context) {
    env.fUnicode = context->GetRoot()->IsUnicode();
    env.fCollator = context->GetCollator();
    env.fContext = context;
  }
  return env;
}

sWORD do_oper(champvar* left, champvar* right, uint8_t op, champvar* result, bool negate,
              const VOperatorEnvironment& env) {
  result->fKind = kCV_Undefined;
  result->fFlag = 0;
  if (negate) {
    switch (right->GetKind()) {
      case kCV_Long8: right->SetLong8(sLONG8(0 - uint64_t(right->GetLong8()))); break;
      case kCV_Long: right->SetLong(WrapLong(-int64_t(right->GetLong()))); break;
      case kCV_Real: right->SetReal(-right->GetReal()); break;
      default: break;
    }
  }
  if (left->GetKind() == kCV_Undefined && op == kOpTimes) {
    if (!copycv(*right, *result)) {
      result->fKind = kCV_Undefined;
      return kOperMemoryFull;
    }
    return 0;
  }
  // The tables convert operands in place; they work on bit copies so that the caller's
  // cells keep their kinds (a real turned into an integer, an integer into a real).
  champvar l, r;
  std::memcpy(&l, left, 16);
  std::memcpy(&r, right, 16);
  if (!IsPlainKind(left->GetKind()) || !IsPlainKind(right->GetKind())) {
    std::memcpy(&l, left, sizeof l);
    std::memcpy(&r, right, sizeof r);
  }
  const sWORD err = _Dispatch(l, r, op, *result, env);
  if (err != 0) {
    result->fKind = kCV_Undefined;
    result->fFlag = 0;
  }
  return err;
}

sWORD do_oper(champvar* left, champvar* right, uint8_t op, champvar* result, bool negate,
              VDBLanguageContext* context) {
  return do_oper(left, right, op, result, negate, MakeOperatorEnvironment(context));
}

}  // namespace q7
