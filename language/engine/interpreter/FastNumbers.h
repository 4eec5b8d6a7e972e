// Numbers of compiled lines held in registers (VFastNumber): the operations on them as
// the operators compute them, and the simple expressions (VFastExpr::fSimple) read
// straight from their operands. Shared by the compiled lines, the statement loop (which
// runs the simple steps without a link) and the compact loop.
#pragma once

#include <cmath>
#include <cstring>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/operators/NumberCore.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

template <class Cell>
inline VFastNumber LoadNumber(const Cell& c) {
  VFastNumber n;
  n.fKind = c.fKind;
  std::memcpy(&n.fBits, c.fPayload, 8);
  return n;
}

// The comparisons of the number core (NumberCore.h) into the accumulator; false for
// another operator.
template <class T>
[[gnu::always_inline]] inline bool CompareWhole(VFastNumber& acc, T l, T r, uint8_t op) {
  bool b;
  if (!CompareExact(l, r, op, b)) return false;
  acc.SetBool(b);
  return true;
}
[[gnu::always_inline]] inline bool CompareReals(VFastNumber& acc, Real l, Real r, uint8_t op, Real eps) {
  bool b;
  if (!CompareReals(l, r, op, eps, b)) return false;
  acc.SetBool(b);
  return true;
}

// left op right for two numbers (integers or reals) as do_oper computes them; false for
// an operator left to do_oper (acc unchanged). A negated right operand is negated here.
[[gnu::always_inline]] inline bool NumberOperation(VFastNumber& acc, const VFastNumber& right, uint8_t op, bool negate, Real eps) {
  // Two reals first: the commonest case of real arithmetic and of conditions.
  if (acc.fKind == kCV_Real && right.fKind == kCV_Real) {
    const Real l = acc.GetReal();
    const Real r = negate ? -right.GetReal() : right.GetReal();
    switch (op) {
      case kOpPlus: acc.SetReal(l + r); return true;
      case kOpMinus: acc.SetReal(l - r); return true;
      case kOpDivide: acc.SetReal(l / r); return true;
      case kOpTimes: acc.SetReal(l * r); return true;
      default: return CompareReals(acc, l, r, op, eps);
    }
  }
  if (acc.fKind == kCV_Long && right.fKind == kCV_Long) {
    const sLONG l = acc.GetLong();
    sLONG r = right.GetLong();
    if (negate) r = WrapNegate(r);
    switch (op) {
      case kOpPlus: acc.SetLong(WrapLong(int64_t(l) + r)); return true;
      case kOpMinus: acc.SetLong(WrapLong(int64_t(l) - r)); return true;
      case kOpTimes: acc.SetLong(WrapLong(int64_t(l) * r)); return true;
      case kOpDivide: acc.SetReal(Real(l) / Real(r)); return true;
      case kOpIntDivide: acc.SetLong(IntDivide(l, r)); return true;
      case kOpModulo: acc.SetLong(IntModulo(l, r)); return true;
      default: return CompareWhole(acc, l, r, op);
    }
  }
  if (acc.fKind != kCV_Real && right.fKind != kCV_Real) {
    // Integers of which one has 64 bits: 64-bit arithmetic that wraps.
    const sLONG8 l = acc.fKind == kCV_Long8 ? acc.GetLong8() : sLONG8(acc.GetLong());
    sLONG8 r = right.fKind == kCV_Long8 ? right.GetLong8() : sLONG8(right.GetLong());
    if (negate) r = right.fKind == kCV_Long8 ? sLONG8(0 - uint64_t(r)) : sLONG8(WrapLong(-r));
    switch (op) {
      case kOpPlus: acc.SetLong8(sLONG8(uint64_t(l) + uint64_t(r))); return true;
      case kOpMinus: acc.SetLong8(sLONG8(uint64_t(l) - uint64_t(r))); return true;
      case kOpTimes: acc.SetLong8(sLONG8(uint64_t(l) * uint64_t(r))); return true;
      case kOpModulo: acc.SetLong8(IntModulo(l, r)); return true;
      default: return CompareWhole(acc, l, r, op);
    }
  }
  const Real l =
      acc.fKind == kCV_Long ? Real(acc.GetLong()) : (acc.fKind == kCV_Long8 ? Real(acc.GetLong8()) : acc.GetReal());
  Real r;
  if (right.fKind == kCV_Long) {
    sLONG v = right.GetLong();
    if (negate) v = WrapLong(-int64_t(v));
    r = Real(v);
  } else if (right.fKind == kCV_Long8) {
    sLONG8 v = right.GetLong8();
    if (negate) v = sLONG8(0 - uint64_t(v));
    r = Real(v);
  } else {
    r = right.GetReal();
    if (negate) r = -r;
  }
  switch (op) {
    case kOpPlus: acc.SetReal(l + r); return true;
    case kOpMinus: acc.SetReal(l - r); return true;
    case kOpTimes: acc.SetReal(l * r); return true;
    case kOpDivide: acc.SetReal(l / r); return true;
    default: return CompareReals(acc, l, r, op, eps);  // reals compare within the epsilon
  }
}

// The record of a variable as an expression reads it (from the table the walker reads),
// through the cached one while its table keeps its shape.
[[gnu::always_inline]] inline AttributedValue* FastRecord(cctLink& loop, uint8_t scope, const uint8_t* name,
                                                          uint64_t& shape, AttributedValue*& record) {
  VQ7Variables* table = loop.ReadTable(scope);
  if (!table) return nullptr;
  if (record && shape == table->GetShape()) return record;
  AttributedValue* found = table->GetVariableAttributedValue(*loop.fContext->GetCollator(), name);
  // A name not found is not kept: the variable may be created by the next statement.
  if (found) {
    shape = table->GetShape();
    record = found;
  }
  return found;
}

// A parameter that holds a number, in registers, with its cell; false when it does not.
[[gnu::always_inline]] inline bool ParameterNumber(const calcblock& frame, sLONG n, VFastNumber& out,
                                                   const void*& cell) {
  if (n > frame.fParamCount || !frame.fParams) return false;
  const champvar& c = frame.fParams[n];
  if (!IsNumberKind(c.fKind)) return false;
  out = LoadNumber(c);
  cell = &c;
  return true;
}

// A number constant, variable or parameter operand in registers, with the cell it is read
// from; false when it is no number.
[[gnu::always_inline]] inline bool SimpleOperand(cctLink& loop, const calcblock& frame, VFastLine& line,
                                                 VFastOperand& o, VFastNumber& out, const void*& cell) {
  switch (o.fPath) {
    case VFastOperand::kPathNumber:
      out = LoadNumber(o.fValue);
      cell = &o.fValue;
      return true;
    case VFastOperand::kPathParameter:
      return ParameterNumber(frame, o.fParam, out, cell);
    default: {
      AttributedValue* r = FastRecord(loop, o.fScope, line.Name(o.fName), o.fShape, o.fRecord);
      if (!r || !IsNumberKind(r->fValue.fKind)) return false;
      out = LoadNumber(r->fValue);
      cell = &r->fValue;
      return true;
    }
  }
}

// How the simple expressions below read their operands: a statement loop's reads all
// three kinds (variables through its tables)...
struct LoopOperands {
  cctLink& fLoop;
  const calcblock& fFrame;
  [[gnu::always_inline]] bool operator()(VFastLine& line, VFastOperand& o, VFastNumber& out,
                                         const void*& cell) const {
    return SimpleOperand(fLoop, fFrame, line, o, out, cell);
  }
  [[gnu::always_inline]] bool Parameter(const VFastOperand& o, VFastNumber& out, const void*& cell) const {
    return ParameterNumber(fFrame, o.fParam, out, cell);
  }
  [[gnu::always_inline]] bool HasParameter(sLONG n) const { return n <= fFrame.fParamCount && fFrame.fParams; }
};

// ...a frame's alone reads number constants and parameters (a variable: false), its
// frame known to hold every parameter its lines name.
struct FrameOperands {
  const calcblock& fFrame;
  [[gnu::always_inline]] bool operator()(VFastLine&, VFastOperand& o, VFastNumber& out, const void*& cell) const {
    if (o.fPath == VFastOperand::kPathNumber) {
      out = LoadNumber(o.fValue);
      cell = &o.fValue;
      return true;
    }
    return o.fPath == VFastOperand::kPathParameter && Parameter(o, out, cell);
  }
  [[gnu::always_inline]] bool Parameter(const VFastOperand& o, VFastNumber& out, const void*& cell) const {
    const champvar& c = *reinterpret_cast<const champvar*>(reinterpret_cast<const uint8_t*>(fFrame.fParams) +
                                                           o.fParamOffset);
    if (!IsNumberKind(c.fKind)) return false;
    out = LoadNumber(c);
    cell = &c;
    return true;
  }
  [[gnu::always_inline]] bool HasParameter(sLONG) const { return true; }
};

// A simple expression in registers, its first operand's cell kept: what the general way
// computes. Reading the operands changes nothing and an operation on numbers raises no
// error, so false (the general way to take) leaves nothing to undo but cached records.
template <class Operands>
[[gnu::always_inline]] inline bool SimpleNumber(const Operands& read, const calcblock& frame, Real eps,
                                                VFastLine& line, const VFastExpr& e, VFastNumber& acc,
                                                const void*& firstCell) {
  VFastOperand* const o = line.fOperands.data() + e.fFirst;
  // The commonest forms ("$1<2", "$1-1", "$1") read without asking what their operands are.
  if (!(e.fParameterFirst ? read.Parameter(o[0], acc, firstCell) : read(line, o[0], acc, firstCell)))
    return false;
  if (e.fSimple == 1) return true;
  VFastNumber right;
  const void* rightCell;
  if (e.fConstantSecond) {
    right = LoadNumber(o[1].fValue);
  } else if (!read(line, o[1], right, rightCell)) {
    return false;
  }
  return NumberOperation(acc, right, o[1].fOp, false, eps);
}

// A simple expression's value into a cell as the general way leaves it (the first
// operand's 16 bytes, then the value); false, with nothing changed, when it takes the
// general way.
template <class Operands>
[[gnu::always_inline]] inline bool SimpleValue(const Operands& read, const calcblock& frame, Real eps,
                                               VFastLine& line, const VFastExpr& e, champvar& result) {
  VFastNumber n;
  const void* first;
  if (!SimpleNumber(read, frame, eps, line, e, n, first)) return false;
  CopyCellTail(&result, first);
  result.fKind = n.fKind;
  result.fFlag = 0;
  std::memcpy(result.fPayload, &n.fBits, 8);
  return true;
}

// A plain value stored in place in a parameter cell that takes its kind (what the general
// store does with it); false, with nothing changed, when the general store is needed.
template <class Cell>
[[gnu::always_inline]] inline bool StoreParameterInPlace(calcblock& frame, sLONG n, const Cell& v) {
  if (n > frame.fParamCount || !frame.fParams) return false;
  if (!InKinds(v.fKind, kPlainKinds & ~KindBit(kCV_Undefined))) return false;
  champvar& cell = frame.fParams[n];
  if (cell.fFlag != 0 && cell.fKind != v.fKind) return false;
  const uint8_t flag = cell.fFlag;
  FreeCell(cell);
  std::memmove(&cell, &v, 16);
  cell.fFlag = flag;
  return true;
}

// A number in registers stored in place in a parameter cell, the bytes after its payload
// taken from the cell `tail` (the value's first operand's): what StoreParameterInPlace does
// with the value's cell, written field by field (see CopyCellTail). False, with nothing
// changed, as it.
template <class Operands>
[[gnu::always_inline]] inline bool StoreNumberInParameter(const Operands& read, calcblock& frame, sLONG n,
                                                          const void* tail, const VFastNumber& acc) {
  if (!read.HasParameter(n)) return false;
  if (!InKinds(acc.fKind, kNumberKinds | KindBit(kCV_Boolean))) return false;
  champvar& cell = frame.fParams[n];
  if (cell.fFlag != 0 && cell.fKind != acc.fKind) return false;
  FreeCell(cell);
  CopyCellTail(&cell, tail);
  cell.fKind = acc.fKind;
  std::memcpy(cell.fPayload, &acc.fBits, 8);
  return true;
}

// Where combining a line of calls and numbers (VFastLine::fCallsOfNumbers) in registers
// stopped.
enum class CallsStop : uint8_t {
  kEnd,      // at the end: the value is acc, with the bytes of head's cell after its payload
  kGeneral,  // at operand o, from which the general way goes on (o's call made when `called`)
  kError,    // a call left an error: the line ends there
};

// A line of calls and numbers combined in registers operand by operand, as _FastExpression
// combines them, the calls made as they come: `call(operand)` leaves the result in `result`,
// or gives false when it made no call (the general way makes it then). An operand that is no
// number, or an operation the registers do not do, stops the combining at that operand.
template <class Operands, class Call>
[[gnu::always_inline]] inline CallsStop CombineCallsOfNumbers(const Operands& read, VFastLine& line,
                                                              const sWORD* error, Real eps, Call&& call,
                                                              const champvar& result, VFastOperand*& o,
                                                              VFastConstant& head, VFastNumber& acc,
                                                              bool& called) {
  const VFastExpr& e = line.fExprs[size_t(line.fRoot)];
  VFastOperand* const first = line.fOperands.data() + e.fFirst;
  VFastOperand* const end = first + e.fCount;
  acc = VFastNumber{kCV_Undefined, 0};
  called = false;
  for (o = first; o != end; ++o) {
    VFastNumber v;
    const void* cell;
    if (o->fPath == VFastOperand::kPathCall) {
      if (!call(*o)) {
        called = false;
        return CallsStop::kGeneral;
      }
      if (*error != 0) return CallsStop::kError;  // the statement ends there, the walker's way
      called = true;
      if (!IsNumberKind(result.fKind)) return CallsStop::kGeneral;
      v = LoadNumber(result);
      cell = &result;
    } else {
      called = false;
      if (!read(line, *o, v, cell)) return CallsStop::kGeneral;
    }
    if (o == first) {
      CopyCellTail(&head, cell);
      acc = v;
    } else if (!NumberOperation(acc, v, o->fOp, o->fNegate, eps)) {
      return CallsStop::kGeneral;
    }
  }
  return CallsStop::kEnd;
}

// A line's simple value stored in place in a parameter cell that takes its kind (what the
// general store does with a plain value); false, with nothing changed, when the line
// takes the general way.
template <class Operands>
[[gnu::always_inline]] inline bool AssignSimpleParameter(const Operands& read, calcblock& frame, Real eps,
                                                         VFastLine& line) {
  const sLONG p = line.fParam;
  if (!read.HasParameter(p)) return false;
  VFastNumber n;
  const void* first;
  if (!SimpleNumber(read, frame, eps, line, line.fExprs[size_t(line.fRoot)], n, first)) return false;
  champvar& cell = frame.fParams[p];
  if (cell.fFlag != 0 && cell.fKind != n.fKind) return false;
  FreeCell(cell);
  CopyCellTail(&cell, first);  // the bytes the general way's value cell has (first may be the cell)
  cell.fKind = n.fKind;
  std::memcpy(cell.fPayload, &n.fBits, 8);
  return true;
}

// A condition of one simple expression in registers: its truth in `truth`; false when it
// is not a truth or takes the general way.
template <class Operands>
[[gnu::always_inline]] inline bool SimpleCondition(const Operands& read, const calcblock& frame, Real eps,
                                                   VFastLine& line, bool& truth) {
  VFastNumber n;
  const void* first;
  if (!SimpleNumber(read, frame, eps, line, line.fExprs[size_t(line.fRoot)], n, first) || n.fKind != kCV_Boolean)
    return false;
  truth = (n.fBits & 0xFF) != 0;
  return true;
}

}  // namespace q7
