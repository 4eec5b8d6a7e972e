// Running a compiled line (VFastLine): the walker's steps without the token reading.
// Operands are read and combined exactly as the walker reads and combines them; integer
// and real operations are done here, everything else goes through do_oper. Stores that
// are not a scalar overwriting its own kind go through the walker's store.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cmath>
#include <cstring>

#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/FastNumbers.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/interpreter/RecordStores.h"
#include "language/engine/interpreter/StackGuard.h"
#include "language/engine/operators/OperatorParts.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/variables/VQ7Variables.h"

namespace q7 {

namespace {

constexpr sLONG kMaxArguments = 8;  // as the compiler allows

// NumberOperation on an accumulator cell: its kind, mark (cleared) and payload's first 8 bytes
// written on success, nothing on failure.
template <class Cell>
[[gnu::always_inline]] inline bool _Numbers(champvar& acc, const Cell& right, uint8_t op, bool negate, Real eps) {
  VFastNumber a = LoadNumber(acc);
  if (!NumberOperation(a, LoadNumber(right), op, negate, eps)) return false;
  acc.fKind = a.fKind;
  acc.fFlag = 0;
  std::memcpy(acc.fPayload, &a.fBits, 8);
  return true;
}

// The record a store finds in its table, through the line's cached one while the table
// keeps its shape.
AttributedValue* _StoreRecord(VQ7Variables* table, VDBLanguageContext* context, const uint8_t* name,
                              VFastLine& line) {
  if (line.fRecord && line.fShape == table->GetShape()) return line.fRecord;
  AttributedValue* rec = table->GetVariableAttributedValue(*context->GetCollator(), name);
  if (rec) {
    line.fRecord = rec;
    line.fShape = table->GetShape();
  }
  return rec;
}

// An array in an expression: its current element number, as a real.
inline void _CurrentElement(const champvar& array, champvar& out) {
  const Real r = Real(array.GetCurrent());
  out.fKind = kCV_Real;
  out.fFlag = 0;
  out.SetReal(r);
}

}  // namespace

VLineRunner::VLineRunner(cctLink* loop, const VFastLine& line) : calculLink(loop, line) {}

sWORD VLineRunner::ExecuteFast(VFastLine& line, champvar* result) {
  if (_Failed() || !fFormula) {
    result->fKind = kCV_Undefined;
    return GetError();
  }
  // Text constants are Unicode texts only in a Unicode database.
  if (line.fUsesText && !fEnv->fUnicode) return Execute(result);
  const FormulaHandle previous = fFrame->fCurrentFormula;
  fFrame->fCurrentFormula = fFormula;
  // Only a line with calls goes deeper, and every method run checks the stack before it
  // starts (the error is then this line's): a line itself takes a bounded piece.
  _FastExpression(line, line.fRoot, *result);
  fFrame->fCurrentFormula = previous;
  return GetError();
}

[[gnu::always_inline]] inline AttributedValue* VLineRunner::_FastRecord(uint8_t scope, const uint8_t* name, uint64_t& shape,
                                         AttributedValue*& record) {
  return FastRecord(*fLoop, scope, name, shape, record);
}

const champvar* VLineRunner::_StoredOperand(VFastLine& line, VFastOperand& o) {
  if (o.fKind == VFastOperand::kVariable) {
    AttributedValue* r = _FastRecord(o.fScope, line.Name(o.fName), o.fShape, o.fRecord);
    return r ? &r->fValue : nullptr;
  }
  return o.fParam <= fFrame->fParamCount && fFrame->fParams ? &fFrame->fParams[o.fParam] : nullptr;
}

[[gnu::always_inline]] inline bool VLineRunner::_FastSimple(VFastLine& line, const VFastExpr& e, VFastNumber& acc, const void*& firstCell) {
  return SimpleNumber(LoopOperands{*fLoop, *fFrame}, *fFrame, fEnv->fEpsilon, line, e, acc, firstCell);
}

bool VLineRunner::_FastAssignParameter(VFastLine& line) {
  return AssignSimpleParameter(LoopOperands{*fLoop, *fFrame}, *fFrame, fEnv->fEpsilon, line);
}

[[gnu::always_inline]] inline bool VLineRunner::_FastSimpleValue(VFastLine& line, const VFastExpr& e, champvar& result) {
  return SimpleValue(LoopOperands{*fLoop, *fFrame}, *fFrame, fEnv->fEpsilon, line, e, result);
}

bool VLineRunner::_FastExpression(VFastLine& line, sLONG expr, champvar& result) {
  const VFastExpr& e = line.fExprs[size_t(expr)];
  if (e.fSimple && _FastSimpleValue(line, e, result)) return true;
  result.fKind = kCV_Undefined;
  result.fFlag = 0;
  return _FastExpressionFrom(line, e, line.fOperands.data() + e.fFirst, result);
}

bool VLineRunner::_FastExpressionFrom(VFastLine& line, const VFastExpr& e, VFastOperand* o, champvar& result) {
  VFastOperand* const end = line.fOperands.data() + e.fFirst + e.fCount;
  for (; o != end; ++o) {
    // The common case here: a number read in place and combined with a number. Anything
    // else, and any doubt, goes to _FastOperand, which reads the operand again (reading a
    // constant, variable or parameter changes nothing).
    const champvar* value = nullptr;
    switch (o->fPath) {
      case VFastOperand::kPathNumber: {
        const VFastConstant& c = o->fValue;
        if (result.fKind == kCV_Undefined && o->fOp == kOpTimes) {
          std::memcpy(&result, &c, 16);
          result.fFlag = 0;
          continue;
        }
        if (IsNumberKind(result.fKind) && _Numbers(result, c, o->fOp, false, fEnv->fEpsilon)) continue;
        break;
      }
      case VFastOperand::kPathVariable:
        if (AttributedValue* r = _FastRecord(o->fScope, line.Name(o->fName), o->fShape, o->fRecord))
          if (IsNumberKind(r->fValue.fKind)) value = &r->fValue;
        break;
      case VFastOperand::kPathParameter:
        if (o->fParam <= fFrame->fParamCount && fFrame->fParams && IsNumberKind(fFrame->fParams[o->fParam].fKind))
          value = &fFrame->fParams[o->fParam];
        break;
      case VFastOperand::kPathGroup:
      case VFastOperand::kPathCall: {
        if (o->fPath == VFastOperand::kPathCall && result.fKind == kCV_Undefined && o->fOp == kOpTimes &&
            !o->fNegate) {
          // A call first: its result is the value so far, as the combination below makes it.
          _FastCall(line, *o, result);
          if (_Failed()) {
            FreeCell(result);
            result.fKind = kCV_Undefined;
            return false;
          }
          continue;
        }
        champvar sub;
        if (o->fPath == VFastOperand::kPathGroup) {
          if (!_FastExpression(line, o->fExpr, sub)) {
            FreeCell(sub);
            return false;
          }
        } else {
          // The callee may leave an error of its own.
          _FastCall(line, *o, sub);
          if (_Failed()) {
            FreeCell(sub);
            return false;
          }
        }
        if (IsNumberKind(sub.fKind)) {
          if (result.fKind == kCV_Undefined && o->fOp == kOpTimes && !o->fNegate) {
            std::memcpy(&result, &sub, 16);
            continue;
          }
          if (IsNumberKind(result.fKind) && _Numbers(result, sub, o->fOp, o->fNegate, fEnv->fEpsilon)) continue;
        }
        if (!_FastCombine(result, &sub, &sub, o->fOp, o->fNegate)) return false;
        continue;
      }
      default:
        break;
    }
    if (value) {
      if (result.fKind == kCV_Undefined && o->fOp == kOpTimes) {
        std::memcpy(&result, value, 16);
        result.fFlag = 0;
        continue;
      }
      if (IsNumberKind(result.fKind) && _Numbers(result, *value, o->fOp, false, fEnv->fEpsilon)) continue;
    }
    if (!_FastOperand(line, *o, result)) return false;
  }
  return true;
}

// Inline in its two callers: the numeric statements' whole work is here.
[[gnu::always_inline]] inline bool VLineRunner::_FastNumbers(VFastLine& line, VFastNumber& acc, bool& bound) {
  // _FastExpression's steps for numbers only: reading constants, variables and parameters
  // changes nothing and the operations on numbers raise no error, so giving up anywhere
  // leaves nothing to undo. A group is opened with a new value so far (the outer one
  // kept on the stack) and closed by combining its value with the outer one.
  VFastNumber stack[VFastLine::kNumberStackSize];
  int depth = 0;
  acc.fKind = kCV_Undefined;
  acc.fBits = 0;
  const VFastNumberStep* step = line.fNumberSteps.data();
  const VFastNumberStep* const end = step + line.fNumberSteps.size();
  VFastOperand* const operands = line.fOperands.data();
  // When the variables are of one scope and their table is as the line's last run found
  // it, the records kept by the operands are good: one test for them all.
  VQ7Variables* scopeTable = nullptr;
  bound = false;
  if (line.fNumberScope >= 0) {
    scopeTable = fLoop->ReadTable(uint8_t(line.fNumberScope));
    if (!scopeTable) return false;
    bound = scopeTable == line.fBoundTable && scopeTable->GetShape() == line.fBoundShape;
    // The operands are about to keep records of this table: the binding to another one
    // (another run's locals) holds no more, whether or not this run completes.
    if (!bound) {
      line.fBoundTable = nullptr;
      line.fBoundTarget = nullptr;
    }
  }
  for (; step != end; ++step) {
    VFastNumber v;
    switch (step->fAction) {
      case VFastNumberStep::kConstant:
        v = LoadNumber(operands[step->fOperand].fValue);
        break;
      case VFastNumberStep::kVariable: {
        VFastOperand& o = operands[step->fOperand];
        AttributedValue* r;
        if (bound) {
          r = o.fRecord;
        } else {
          VQ7Variables* table = fLoop->ReadTable(o.fScope);
          if (!table) return false;
          r = o.fRecord && o.fShape == table->GetShape()
                  ? o.fRecord
                  : _FastRecord(o.fScope, line.Name(o.fName), o.fShape, o.fRecord);
          if (!r) return false;
        }
        const uint8_t k = r->fValue.fKind;
        if (k != kCV_Real && !IsNumberKind(k)) return false;
        v = LoadNumber(r->fValue);
        break;
      }
      case VFastNumberStep::kParameter: {
        const sLONG n = operands[step->fOperand].fParam;
        if (n > fFrame->fParamCount || !fFrame->fParams) return false;
        const champvar& c = fFrame->fParams[n];
        if (!IsNumberKind(c.fKind)) return false;
        v = LoadNumber(c);
        break;
      }
      case VFastNumberStep::kOpen:
        stack[depth++] = acc;
        acc.fKind = kCV_Undefined;
        acc.fBits = 0;
        continue;
      default:  // kClose: a number, or a comparison's truth (which only a first operand keeps)
        if (!IsNumberKind(acc.fKind) && acc.fKind != kCV_Boolean) return false;
        v = acc;
        acc = stack[--depth];
        break;
    }
    // The value so far is undefined exactly before a first operand (operations on numbers
    // give numbers or booleans).
    if (step->fFirst) {
      acc = v;
      continue;
    }
    // Two reals first, as _NumOp takes them: the commonest case. Only a group can be
    // negated here (a negated constant, variable or parameter takes the general form).
    if (acc.fKind == kCV_Real && v.fKind == kCV_Real && step->fOp <= kOpTimes) {
      const Real l = acc.GetReal();
      const Real r = step->fNegate ? -v.GetReal() : v.GetReal();
      switch (step->fOp) {
        case kOpPlus: acc.SetReal(l + r); break;
        case kOpMinus: acc.SetReal(l - r); break;
        case kOpDivide: acc.SetReal(l / r); break;
        default: acc.SetReal(l * r); break;
      }
      continue;
    }
    if (!IsNumberKind(acc.fKind) || !IsNumberKind(v.fKind) || !NumberOperation(acc, v, step->fOp, step->fNegate, fEnv->fEpsilon))
      return false;
  }
  // Every variable was found in the table as it is now: kept for the next run.
  if (scopeTable && !bound) {
    line.fBoundTable = scopeTable;
    line.fBoundShape = scopeTable->GetShape();
    line.fBoundTarget = nullptr;
  }
  return acc.fKind != kCV_Undefined;
}

bool VLineRunner::FastNumericCondition(VFastLine& line, bool& out) {
  if (!line.fNumeric || _Failed()) return false;
  VFastNumber n;
  const VFastExpr& e = line.fExprs[size_t(line.fRoot)];
  const void* first;
  bool bound;
  if (e.fSimple ? !_FastSimple(line, e, n, first) : !_FastNumbers(line, n, bound)) return false;
  if (n.fKind != kCV_Boolean) return false;
  out = (n.fBits & 0xFF) != 0;
  return true;
}

bool VLineRunner::_FastAssignNumber(VFastLine& line) {
  VFastNumber n;
  bool bound;
  if (!_FastNumbers(line, n, bound)) return false;
  const uint8_t k = n.fKind;
  if (k != kCV_Real && k != kCV_Long && k != kCV_Boolean) return false;
  AttributedValue* rec = bound ? line.fBoundTarget : nullptr;
  if (!rec) {
    VQ7Variables* table = fLoop->StoreTable(line.fScope);
    rec = table ? _StoreRecord(table, fContext, line.Name(line.fName), line) : nullptr;
    // The target is in the table the variables were read from (bound just now): its
    // record holds as long as their binding does.
    if (rec && table == line.fBoundTable) line.fBoundTarget = rec;
  }
  return StoreInPlace(rec, k, &n.fBits);
}

bool VLineRunner::_FastOperand(VFastLine& line, VFastOperand& o, champvar& result) {
  champvar operand;
  // The operand's value: a stored one read in place (never changed), or a cell of ours.
  const champvar* value = &operand;
  switch (o.fKind) {
    case VFastOperand::kConstant:
      // A plain value: copied whole into a cell of ours (freeing it does nothing).
      std::memcpy(&operand, &o.fValue, 16);
      operand.fFlag = 0;
      break;
    case VFastOperand::kText:
      VStringToCV(line.fTexts[size_t(o.fText)], operand);
      operand.fFlag = 0;
      break;
    case VFastOperand::kVariable:
    case VFastOperand::kParameter: {
      const champvar* stored = _StoredOperand(line, o);
      if (!stored) {
        operand.fKind = kCV_Undefined;
        operand.fFlag = 0;
      } else if (IsArrayKind(stored->GetKind())) {
        _CurrentElement(*stored, operand);
      } else if (!o.fNegate) {
        value = stored;  // negation would change the value: only then a copy
      } else if (IsPlainKind(stored->GetKind())) {
        std::memcpy(&operand, stored, 16);
        operand.fFlag = 0;
      } else {
        operand.fFlag = 0;
        if (!copycv(*stored, operand)) operand.fKind = kCV_Undefined;
      }
      break;
    }
    case VFastOperand::kGroup:  // taken by _FastExpression
      operand.fKind = kCV_Undefined;
      operand.fFlag = 0;
      break;
    case VFastOperand::kCall:
      // The callee may leave an error of its own.
      _FastCall(line, o, operand);
      if (_Failed()) {
        FreeCell(operand);
        return false;
      }
      break;
  }
  // Reading a constant, variable or parameter raises no error: only groups, calls and
  // operators can fail.
  return _FastCombine(result, value, value == &operand ? &operand : nullptr, o.fOp, o.fNegate);
}

bool VLineRunner::_FastCombine(champvar& result, const champvar* value, champvar* owned, uint8_t op, bool negate) {
  if (result.fKind == kCV_Undefined && op == kOpTimes && !negate) {
    // The first operand: handed over, or copied from its storage.
    if (owned) {
      if (IsPlainKind(owned->fKind)) {
        std::memcpy(&result, owned, 16);
        result.fFlag = 0;
      } else {
        copy2cv(*owned, result);
      }
    } else if (IsPlainKind(value->fKind)) {
      std::memcpy(&result, value, 16);
      result.fFlag = 0;
    } else if (!copycv(*value, result)) {
      result.fKind = kCV_Undefined;
    }
    return true;
  }
  if (IsNumberKind(result.fKind) && IsNumberKind(value->fKind) && _Numbers(result, *value, op, negate, fEnv->fEpsilon))
    return true;
  champvar out;
  const sWORD err = do_oper(&result, const_cast<champvar*>(value), op, &out, negate, *fEnv);
  FreeCell(result);
  if (owned) FreeCell(*owned);
  if (IsPlainKind(out.fKind)) std::memcpy(&result, &out, 16);
  else copy2cv(out, result);
  if (err != 0) _Syntax(err);
  return !_Failed();
}

void VLineRunner::_FastCall(VFastLine& line, VFastOperand& o, champvar& result) { _Call(*fLoop, this, line, o, result); }

void VLineRunner::_Call(cctLink& loop, VLineRunner* self, VFastLine& line, VFastOperand& o, champvar& result) {
  result.fKind = kCV_Undefined;
  result.fFlag = 0;
  const sWORD* const error = loop.fErrorCell;
  // The parameter cells: the result, then the arguments, as the walker's call makes them.
  champvar args[1 + kMaxArguments];
  args[0].fKind = kCV_Undefined;
  args[0].fFlag = 0;
  sLONG n = 0;
  bool numbers = true;  // every argument a simple number so far (none null)
  if (o.fArgCount > 0) {
    const VFastExpr& list = line.fExprs[size_t(o.fExpr)];
    for (sLONG i = 0; i < o.fArgCount && n < kMaxArguments; ++i) {
      champvar& cell = args[1 + n++];
      const sLONG expr = line.fOperands[size_t(list.fFirst + i)].fExpr;
      const VFastExpr& e = line.fExprs[size_t(expr)];
      const LoopOperands read{loop, *loop.fFrame};
      if (e.fSimple && SimpleValue(read, *loop.fFrame, loop.Env().fEpsilon, line, e, cell)) continue;  // mark cleared
      numbers = false;
      if (!self) self = &loop.FastLink(line);
      const bool ok = self->_FastExpression(line, expr, cell);
      cell.fFlag = 0;
      if (!ok) break;
    }
  }
  if (!numbers && *error == 0) {
    for (sLONG i = 1; i <= n; ++i) {
      if (args[i].GetKind() == kCV_Null) {
        RaiseError(loop.fContext, loop.Services(), 84);
        break;
      }
    }
  }
  if (*error != 0) {
    for (sLONG i = 0; i <= n; ++i) FreeCell(args[i]);
    return;
  }
  // The caller raises the error when the callee has not.
  const size_t name = size_t(o.fText);
  VMethodCallSite& site = line.fCallSites[name];
  const cctLink::Setup& setup = *loop.fSetup;
  const sWORD err = setup.fDirectCalls &&
                            VDBLanguageContext::IsCallSiteReady(site, setup.fRootNumber, setup.fMethodsStamp)
                        ? _DirectCall(loop, site, n, args)
                        : setup.fServices->CallProjectMethodAt(loop.fContext, site, line.fTexts[name], n, args);
  for (sLONG i = 1; i <= n; ++i) FreeCell(args[i]);
  TakeCallResult(args[0], result);
  if (err != 0) RaiseError(loop.fContext, loop.Services(), err);
}

bool VLineRunner::_FastAppend(VFastLine& line, AttributedValue* rec) {
  // t:=t+u with t and u texts: u appended to t's own buffer, which grows by doubling,
  // instead of a new text of both. The same value, stamp and new tag as the walker's.
  const VFastExpr& e = line.fExprs[size_t(line.fRoot)];
  VFastOperand& a = line.fOperands[size_t(e.fFirst)];
  VFastOperand& b = line.fOperands[size_t(e.fFirst + 1)];
  // The text read is the one stored to: the record the walker's store would find.
  if (rec != _FastRecord(a.fScope, line.Name(a.fName), a.fShape, a.fRecord)) return false;
  const vkit::UniChar* units = nullptr;
  sLONG length = 0;
  if (b.fKind == VFastOperand::kText) {
    const vkit::VString& s = line.fTexts[size_t(b.fText)];
    units = s.GetCPointer();
    length = s.GetLength();
  } else {
    const champvar* stored = _StoredOperand(line, b);
    if (!stored || stored->GetKind() != kCV_Unicode) return false;
    const vkit::VInlineString s = stored->GetInline();
    if (s.fString && s.fString == rec->fValue.GetInline().fString) return false;  // t:=t+t
    units = s.fString;
    length = s.fString ? (s.fLength > s.fMaxLength ? s.fMaxLength : s.fLength) : 0;
    if (length < 0) length = 0;
  }
  vkit::VInlineString t = rec->fValue.GetInline();
  if (!t.AppendUniChars(units, length)) return false;  // the walker raises what it raises
  // SetInline, field by field: a copy of the whole record would read back in wide loads
  // what the append has just written in narrow stores, and wait for them to land. (The
  // fences only keep the compiler from merging the loads again.)
  using S = vkit::VInlineString;
  rec->fValue.Set(t.fLength, int(offsetof(S, fLength)));
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rec->fValue.Set(t.fString, int(offsetof(S, fString)));
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rec->fValue.Set(t.fMaxLength, int(offsetof(S, fMaxLength)));
  std::atomic_signal_fence(std::memory_order_seq_cst);
  rec->fValue.Set(t.fTag, int(offsetof(S, fTag)));
  StampChange(*rec);
  return true;
}

bool VLineRunner::_FastAppendInPlace(VFastLine& line) {
  // An append line has no index.
  if (!fEnv->fUnicode) return false;
  VQ7Variables* table = fLoop->StoreTable(line.fScope);
  if (!table || !table->IsUnicode()) return false;
  AttributedValue* target = _StoreRecord(table, fContext, line.Name(line.fName), line);
  return target && target->fValue.GetKind() == kCV_Unicode && _FastAppend(line, target);
}

void VLineRunner::_FastStoreParameter(sLONG n, champvar& v) {
  if (!StoreParameterInPlace(*fFrame, n, v)) _StoreParameter(n, v, -1);
}

void VLineRunner::RunParameterLine(cctLink& loop, VFastLine& line) {
  if (!line.fCallsOfNumbers) {
    loop.FastLink(line).ExecuteParameterStatement(line);
    return;
  }
  // The value in registers (calls made as they come); the rest, from an operand that is no
  // number or an operation the registers do not do, by the loop's link.
  calcblock& frame = *loop.fFrame;
  const FormulaHandle previous = frame.fCurrentFormula;
  frame.fCurrentFormula = line.fFormula;
  const LoopOperands read{loop, frame};
  champvar result;  // a call's
  auto call = [&](VFastOperand& o) __attribute__((always_inline)) {
    _Call(loop, nullptr, line, o, result);
    return true;
  };
  VFastOperand* o;
  VFastConstant head;
  VFastNumber acc;
  bool called;
  const CallsStop stop =
      CombineCallsOfNumbers(read, line, loop.fErrorCell, loop.Env().fEpsilon, call, result, o, head, acc, called);
  if (stop == CallsStop::kError) {
    FreeCell(result);
    frame.fCurrentFormula = previous;
    return;
  }
  if (stop == CallsStop::kEnd && StoreNumberInParameter(read, frame, line.fParam, &head, acc)) {
    frame.fCurrentFormula = previous;
    return;
  }
  const bool none = o == line.fOperands.data() + line.fExprs[size_t(line.fRoot)].fFirst;
  FinishParameterLine(loop, line, o, none ? nullptr : &head, acc, called, result, previous);
}

void VLineRunner::FinishParameterLine(cctLink& loop, VFastLine& line, VFastOperand* o, const VFastConstant* head,
                                     const VFastNumber& acc, bool called, champvar& result,
                                     FormulaHandle previous) {
  // The value so far as the general way leaves it: none before the first operand.
  champvar value;
  if (head) {
    CopyCellTail(&value, head);
    value.fKind = acc.fKind;
    std::memcpy(value.fPayload, &acc.fBits, 8);
  } else {
    value.fKind = kCV_Undefined;
  }
  value.fFlag = 0;
  VLineRunner& link = loop.FastLink(line);
  const VFastExpr& e = line.fExprs[size_t(line.fRoot)];
  if (o == line.fOperands.data() + e.fFirst + e.fCount) {
    link._StoreParameter(line.fParam, value, -1);  // the store in place was refused
  } else {
    // The rest the general way: a call's result as it came (the call is not made again),
    // any other operand read again (reading changes nothing).
    bool ok = true;
    if (called) {
      ok = link._FastCombine(value, &result, &result, o->fOp, o->fNegate);
      ++o;
    }
    if (ok && link._FastExpressionFrom(line, e, o, value)) {
      link._FastStoreParameter(line.fParam, value);
    } else {
      FreeCell(value);
    }
  }
  loop.fFrame->fCurrentFormula = previous;
}

void VLineRunner::ExecuteParameterStatement(VFastLine& line) {
  // _FastStatement for this form: no index, no append, no numbers in registers.
  Retarget(line);
  const FormulaHandle previous = fFrame->fCurrentFormula;
  fFrame->fCurrentFormula = fFormula;
  champvar v;
  if (_FastExpression(line, line.fRoot, v)) {
    _FastStoreParameter(line.fParam, v);
  } else {
    FreeCell(v);
  }
  fFrame->fCurrentFormula = previous;
}

void VLineRunner::_FastStatement(VFastLine& line) {
  sLONG index = -1;
  if (line.fIndex >= 0) {
    champvar v;
    if (!_FastExpression(line, line.fIndex, v)) {
      FreeCell(v);
      return;
    }
    sLONG n;
    const bool ok = CVToLong(v, &n, false);
    FreeCell(v);
    if (!ok) {
      _Syntax(7);
      return;
    }
    if (n == -1) {
      _Syntax(53);
      return;
    }
    index = n;
  }
  // The target's record, once found for a number stored in place.
  AttributedValue* target = nullptr;
  bool targetFound = false;
  champvar v;
  VFastNumber n;
  bool bound;
  if (line.fNumeric && _FastNumbers(line, n, bound)) {
    // A number or a boolean: stored in place as below, without a cell between.
    const uint8_t k = n.fKind;
    if (line.fForm == VFastLine::kAssignVariable && index == -1 &&
        (k == kCV_Real || k == kCV_Long || k == kCV_Boolean)) {
      AttributedValue* rec = target;
      if (!targetFound) {
        VQ7Variables* table = fLoop->StoreTable(line.fScope);
        rec = table ? _StoreRecord(table, fContext, line.Name(line.fName), line) : nullptr;
        target = rec;
        targetFound = true;
      }
      if (StoreInPlace(rec, k, &n.fBits)) return;
    }
    v.fKind = k;
    v.fFlag = 0;
    std::memcpy(v.fPayload, &n.fBits, 8);
  } else if (!_FastExpression(line, line.fRoot, v)) {
    FreeCell(v);
    return;
  }
  if (line.fForm == VFastLine::kAssignParameter) {
    _FastStoreParameter(line.fParam, v);
    return;
  }
  const uint8_t* name = line.Name(line.fName);
  if (index == -1) {
    // A scalar overwriting a value of its own kind: in place, as the walker's store does.
    const uint8_t k = v.GetKind();
    if (InKinds(k, kStoredInPlaceKinds)) {
      AttributedValue* rec = target;
      if (!targetFound) {
        VQ7Variables* table = fLoop->StoreTable(line.fScope);
        rec = table ? _StoreRecord(table, fContext, name, line) : nullptr;
      }
      if (StoreInPlace(rec, k, v.fPayload)) return;
    }
  }
  Target t;
  t.fKind = variab;
  t.fScope = line.fScope;
  t.fTokenName = name;
  std::memcpy(t.fName, name, size_t(name[0]) + 1);
  t.fIndex1 = index;
  _StoreVariable(t, v, -1);
}

}  // namespace q7
