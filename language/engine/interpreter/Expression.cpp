// The expression link: walks a formula token by token, strictly left to right, each
// operator combining the value so far with the next operand.
#include <cstring>

#include "language/code/tokens/TokenStrings.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/ConstantCells.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/engine/interpreter/MemberPath.h"
#include "language/engine/interpreter/StackGuard.h"
#include "language/engine/interpreter/VMethodPlan.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

namespace {

inline bool _IsVariableKind(uint8_t k) { return k == variab || k == localvar || k == globglobvar; }

}  // namespace

calculLink::calculLink(cctLink* loop, FormulaHandle formula, bool decode)
    : fContext(loop->fContext), fErrorCell(loop->fErrorCell), fFrame(loop->fFrame), fLoop(loop), fFormula(formula),
      fLength(GetReadableTokenLength(formula)), fEnv(&loop->Env()), fServices(loop->Services()) {
  if (decode && formula && formula == loop->fFormula)
    fDecoded = loop->fPlan->Decoded(loop->fFormulaLine, formula, fLength);
  if (fDecoded) {
    fSteps = fDecoded->fSteps.data();
    fStepCount = unsigned(fDecoded->fSteps.size());
  }
}

calculLink::calculLink(cctLink* loop, const VFastLine& line)
    : fContext(loop->fContext), fErrorCell(loop->fErrorCell), fFrame(loop->fFrame), fLoop(loop),
      fFormula(line.fFormula), fLength(line.fLength),
      fEnv(&loop->Env()), fServices(loop->Services()) {}

calculLink::calculLink(calcblock* frame, FormulaHandle formula)
    : fContext(frame->fContext), fErrorCell(frame->fContext->GetErrorAddress()), fFrame(frame), fLoop(nullptr),
      fFormula(formula),
      fLength(GetReadableTokenLength(formula)), fEnvLocal(MakeOperatorEnvironment(frame->fContext)),
      fEnv(&*fEnvLocal), fServices(GetInterpreterServices()) {}

calculLink::~calculLink() { delete fPath; }


void RaiseError(VDBLanguageContext* context, IInterpreterServices* services, sWORD number) {
  if (context->GetError() != 0) return;
  context->SetError(number);
  services->ErrorRaised(context, number);
}

void calculLink::_Syntax(sWORD number) { RaiseError(fContext, fServices, number); }

const champoper* calculLink::_Read() {
  // get2champ's reading, with the readable length taken once for the link.
  const int pos = fPos;
  if (pos < 0 || pos >= fLength) return GetEndToken();
  const uint8_t* stored = GetFormulaBytes(fFormula) + kFormulaHeaderSize + pos;
  const int size = GetStoredTokenSize(stored, fLength - pos);
  if (size == 0) {
    fPos = short(pos + 2 <= fLength ? pos + 2 : fLength);
    return GetEndToken();
  }
  fPos = short(pos + size);
  return reinterpret_cast<const champoper*>(stored);
}

const champoper* calculLink::_NextLearn() {
  const int pos = fPos;
  if (fDecoded && pos >= 0 && pos <= fLength) {
    VDecodedLine::Step& step = fDecoded->fSteps[size_t(pos)];
    step.fToken = _NextRead();
    step.fNext = fPos;
    return step.fToken;
  }
  return _NextRead();
}

const champoper* calculLink::_NextRead() {
  const champoper* t = _Read();
  if (IsKeywordKind(t->GetKind())) t = _Read();
  fErrorPos = fPos;
  return t;
}


sWORD calculLink::Execute(champvar* result) {
  if (_Failed() || !fFormula) {
    if (result) result->fKind = kCV_Undefined;
    return GetError();
  }
  const FormulaHandle previous = fFrame->fCurrentFormula;
  fFrame->fCurrentFormula = fFormula;
  if (result) _Walk(*result, false);
  else _Statement();
  fFrame->fCurrentFormula = previous;
  return GetError();
}

sWORD calculLink::_Walk(champvar& result, bool stopBeforeAssign) {
  Walk w;
  w.fStatement = fStatementFlag;
  w.fStopBeforeAssign = stopBeforeAssign;
  fStatementFlag = false;
  result.fKind = kCV_Undefined;
  result.fFlag = 0;
  if (!StackGuard::HasRoom()) {
    _Syntax(kErrQ7_StackFull);
    fEndedOnSeparator = false;
    fEndedOnParenthesis = true;
    return GetError();
  }
  uint8_t op = kOpTimes;
  bool expecting = true;
  bool negate = false;
  bool first = true;
  uint8_t last = plusrien;
  champvar operand;
  for (;;) {
    const short before = fPos;
    const champoper* t = _Next();
    const uint8_t k = t->GetKind();
    last = k;
    if (k == plusrien || k == parend || k == virgule || k == rightbracket || k == rightstring ||
        k == tokenRightSubscript)
      break;
    if ((k == assigne || k == pointeur) && stopBeforeAssign) {
      fPos = before;
      break;
    }
    if (w.fStatement) {
      if (k == tokenMember || k == tokenLeftSubscript) {
        fMemberPathFound = true;
        fStopToken = t;
        break;
      }
      if (k == assigne) {
        fAssignFound = true;
        fStopToken = t;
        break;
      }
    }
    operand.fKind = kCV_Undefined;
    operand.fFlag = 0;
    bool have = true;
    switch (k) {
      case operation: {
        have = false;
        const uint8_t code = t->fBytes[2];
        if (expecting) {
          if (code == kOpMinus) negate = !negate;
          else if (code != kOpTimes) _Syntax(50);
        } else {
          op = code;
          expecting = true;
        }
        break;
      }
      case fonction:
        _CallCommand(t->Get<sWORD>(2), &operand);
        _PostTargetsAndMembers(operand, w);
        _PostCharacter(operand);
        break;
      case constante:
        _Constant(t, operand);
        _PostCharacter(operand);
        break;
      case xcritere:
        if (!fServices->ReadField(fContext, t->Get<sWORD>(4), t->Get<sWORD>(2), operand)) operand.fKind = kCV_Undefined;
        _Member(operand, nullptr, false, w);
        _PostCharacter(operand);
        break;
      case pareng:
        _Walk(operand, false);
        _MembersBehindPointers(operand, w);
        _PostCharacter(operand);
        break;
      case assigne:
        have = false;
        if (!first) _Syntax(49);
        break;
      case variab: case localvar: case globglobvar:
        if (_OperandInPlace(t, result, op, negate)) {
          have = false;
          expecting = false;
          break;
        }
        _VariableOperand(t, operand, w);
        break;
      case xproc: {
        const sWORD err = _CallProjectMethod(t->StringAt(2), operand);
        if (err != 0) _Syntax(err);
        _PostTargetsAndMembers(operand, w);
        _PostCharacter(operand);
        break;
      }
      case spec1:
        have = false;
        _Syntax(48);
        break;
      case parametre:
        if (_OperandInPlace(t, result, op, negate)) {
          have = false;
          expecting = false;
          break;
        }
        _ParameterOperand(t, operand, w);
        break;
      case externq7: {
        vkit::VString name;
        TokenStringToVString(t->StringAt(2), name);
        if (!fServices->PluginCommandHasResult(fContext, name)) {
          _CallPlugin(t->StringAt(2), nullptr);
          have = false;
          op = kOpTimes;
          expecting = false;
          negate = false;
        } else {
          _CallPlugin(t->StringAt(2), &operand);
          _Member(operand, nullptr, false, w);
          _PostCharacter(operand);
        }
        break;
      }
      case errchar:
        have = false;
        _Syntax(48);
        break;
      case pointeur:
        _PointerOperand(operand);
        break;
      case leftstring:
        have = false;
        _CharOfAccumulator(result);
        break;
      case xconstant: {
        // The language's constants come from their registry (by group and index or by
        // name); a name it does not know is asked of the services.
        if (VQ7ConstantsManager::Get()->GetValue(t->fBytes)) {
          VQ7ConstantsManager::Get()->GetValue(t->fBytes, operand);
        } else {
          vkit::VString name;
          TokenStringToVString(t->StringAt(2), name);
          if (!fServices->GetConstantValue(fContext, name, operand)) operand.fKind = kCV_Undefined;
        }
        _PostCharacter(operand);
        break;
      }
      case tokenMember:
        have = false;
        _Member(result, t, true, w);
        break;
      default:
        have = false;
        break;
    }
    first = false;
    if (have) {
      if (_Failed()) {
        FreeCell(operand);
        break;
      }
      if (result.GetKind() == kCV_Undefined && op == kOpTimes && !negate) {
        copy2cv(operand, result);  // the first operand: handed over, nothing copied
      } else {
        champvar out;
        const sWORD err = do_oper(&result, &operand, op, &out, negate, *fEnv);
        FreeCell(result);
        FreeCell(operand);
        copy2cv(out, result);
        if (err != 0) _Syntax(err);
      }
      op = kOpTimes;
      expecting = false;
      negate = false;
    }
    if (_Failed()) break;
  }
  fEndedOnSeparator = last == virgule;
  fEndedOnParenthesis = last == parend;
  return GetError();
}

bool calculLink::_OperandInPlace(const champoper* t, champvar& result, uint8_t& op, bool negate) {
  // A plain variable or parameter holding a scalar or a text is read in place: do_oper,
  // or the copy into an empty accumulator, takes it by reference. Anything following it
  // that works on the value (indexes, members, a pointer sign, a character index) takes
  // the ordinary path; so does a negated operand, which do_oper would change.
  if (negate) return false;
  const uint8_t after = _Peek()->GetKind();
  if (after == leftbracket || after == tokenMember || after == tokenLeftSubscript || after == pointeur ||
      after == leftstring)
    return false;
  const champvar* stored = nullptr;
  if (t->GetKind() == parametre) {
    const sLONG n = t->Get<sWORD>(2);
    if (n < 0 || n > fFrame->fParamCount || !fFrame->fParams) return false;
    stored = &fFrame->fParams[n];
  } else {
    if (!fLoop) return false;
    stored = _StoredVariable(t);
  }
  if (!stored || IsArrayKind(stored->GetKind()) || stored->GetKind() == kCV_Blob) return false;
  if (result.GetKind() == kCV_Undefined && op == kOpTimes) {
    if (!copycv(*stored, result)) result.fKind = kCV_Undefined;
  } else {
    champvar out;
    const sWORD err = do_oper(&result, const_cast<champvar*>(stored), op, &out, false, *fEnv);
    FreeCell(result);
    copy2cv(out, result);
    if (err != 0) _Syntax(err);
  }
  op = kOpTimes;
  return true;
}

void calculLink::_Constant(const champoper* t, champvar& out) {
  out.fFlag = 0;
  switch (t->GetSubtype()) {
    case kCV_String: {
      if (fEnv->fUnicode) {
        VStringToCV(_Text(t), out);
      } else {
        out.fKind = kCV_StrFix;
        out.SetFixLength(255);
        const uint8_t* p = t->StringAt(4);
        bool ascii = true;
        for (int i = 1; i <= p[0]; ++i) ascii = ascii && p[i] < 0x80;
        if (ascii || !MacPStringFromUTF8(p, out.FixPString(), 256)) std::memcpy(out.FixPString(), p, size_t(p[0]) + 1);
      }
      break;
    }
    default:
      if (!ScalarConstantToCell(t, out)) out.fKind = kCV_Undefined;
      break;
  }
}

const vkit::VString& calculLink::_Text(const champoper* t) {
  if (fDecoded) {
    const int offset = int(t->fBytes - (GetFormulaBytes(fFormula) + kFormulaHeaderSize));
    for (const auto& [at, text] : fDecoded->fTexts)
      if (at == offset) return text;
    vkit::VString s;
    TokenStringToVString(t->StringAt(4), s);
    fDecoded->fTexts.emplace_back(offset, std::move(s));
    return fDecoded->fTexts.back().second;
  }
  if (fTextScratch) fTextScratch->Clear();
  else fTextScratch.emplace();
  TokenStringToVString(t->StringAt(4), *fTextScratch);
  return *fTextScratch;
}

void calculLink::ReadForHeader(uint8_t& scope, uint8_t* name, const uint8_t*& tokenName, Real& end, Real& step) {
  fPos = 0;
  const champoper* t = _Next();  // the keyword is passed over: this is "("
  if (t->GetKind() != pareng) return;
  t = _Next();
  if (!_IsVariableKind(t->GetKind())) {
    _Syntax(45);
    return;
  }
  scope = t->GetKind() == localvar ? kScopeLocal : (t->GetKind() == variab ? kScopeProcess : kScopeInterprocess);
  std::memcpy(name, t->StringAt(2), size_t(t->StringAt(2)[0]) + 1);
  tokenName = t->StringAt(2);
  t = _Next();
  const uint8_t k = t->GetKind();
  if (k == leftbracket || k == pointeur || k == leftstring) {
    _Syntax(45);
    return;
  }
  if (k != virgule) return;
  champvar v;
  _Walk(v, false);
  if (_Failed()) {
    FreeCell(v);
    return;
  }
  const bool more = fEndedOnSeparator;
  if (v.GetKind() == kCV_Long8) {
    const Real r = Real(v.GetLong8());
    v.fKind = kCV_Real;
    v.SetReal(r);
  }
  if (fContext->SetVariable(scope, name, 0, v, kAssignHandOver | kAssignConvert) != 0) FreeCell(v);
  if (!more) return;
  for (Real* target : {&end, &step}) {
    _Walk(v, false);
    if (_Failed()) {
      FreeCell(v);
      return;
    }
    switch (v.GetKind()) {
      case kCV_Real: *target = v.GetReal(); break;
      case kCV_Long: case kCV_Time: *target = Real(v.GetLong()); break;
      case kCV_Long8: *target = Real(v.GetLong8()); break;
      case kCV_Short: *target = Real(v.GetShort()); break;
      default: break;
    }
    FreeCell(v);
    if (!fEndedOnSeparator) return;
  }
}

void calculLink::_Statement() {
  fStatementFlag = true;
  const short start = fPos;
  // A variable or parameter, with its indexes, followed by ":=" has nothing for the first
  // walk to do: the dispatcher parses it as the target. (Reading it first would also raise
  // errors for a character index that the assignment ignores.)
  bool direct = false;
  int8_t* memo = fLoop && fPlanLine > 0 && start == 0 ? &fLoop->fPlan->DirectAssignment(fPlanLine) : nullptr;
  if (memo && *memo >= 0) {
    direct = *memo != 0;
  } else {
    const champoper* t = _Next();
    if (_IsVariableKind(t->GetKind()) || t->GetKind() == parametre) {
      int depth = 0;
      for (t = _Next(); t->GetKind() != plusrien; t = _Next()) {
        const uint8_t k = t->GetKind();
        if (k == leftbracket || k == leftstring) ++depth;
        else if (k == rightbracket || k == rightstring) --depth;
        else if (depth == 0) break;
      }
      direct = t->GetKind() == assigne && depth == 0;
    }
    fPos = start;
    if (memo) *memo = direct ? 1 : 0;  // the scan reads tokens only: kept for the line
  }
  if (direct) {
    fStatementFlag = false;
  } else {
    champvar scratch;
    _Walk(scratch, false);
    if (fAssignFound) {
      fPos = start;
      FreeCell(scratch);
    } else if (fMemberPathFound) {
      if (!_OpenMemberPath(scratch, fStopToken)) return;
    } else {
      FreeCell(scratch);
    }
  }
  // The dispatcher.
  Target target;
  bool hasTarget = fPath && fPath->fOpen;
  if (direct && memo) {
    // A direct assignment to a variable: its name and scope as the first pass parsed them,
    // only its indexes evaluated again.
    VAssignTarget& cached = fLoop->fPlan->AssignTarget(fPlanLine);
    if (cached.fState < 0 || cached.fFormula != fFormula) {
      const champoper* t = _Next();
      const bool isVariable = _IsVariableKind(t->GetKind());
      cached.fState = isVariable ? 1 : 0;
      cached.fFormula = fFormula;
      if (isVariable) {
        cached.fScope = t->GetKind() == localvar ? kScopeLocal : (t->GetKind() == variab ? kScopeProcess : kScopeInterprocess);
        cached.fTokenName = t->StringAt(2);
        cached.fAfterName = fPos;
        cached.fIndexed = _Peek()->GetKind() == leftbracket;
      }
      fPos = start;
    }
    if (cached.fState == 1) {
      target.fKind = variab;
      target.fScope = cached.fScope;
      target.fTokenName = cached.fTokenName;
      std::memcpy(target.fName, cached.fTokenName, size_t(cached.fTokenName[0]) + 1);
      fPos = cached.fAfterName;
      if (cached.fIndexed && _ParseArrayIndex(leftbracket, &target.fIndex1))
        _ParseArrayIndex(leftbracket, &target.fIndex2);
      hasTarget = true;
    }
  }
  bool assigned = false;
  sLONG charIndex = -1;
  while (!_Failed()) {
    const champoper* t = _Peek();
    const uint8_t k = t->GetKind();
    if (k == plusrien || k == comment) break;
    if (k == errchar || k == spec1 || k > lastTokenConst) {
      _Syntax(48);
      break;
    }
    if (fPath && fPath->fOpen && k == pointeur) {
      // A member holding no pointer ends the statement without effect.
      hasTarget = _MemberPointerTarget(target);
      if (!hasTarget) break;
      continue;
    }
    if (!hasTarget && (_IsVariableKind(k) || k == xcritere || k == pareng || k == parametre)) {
      const short saved = fPos;
      Target candidate;
      if (_ParseTarget(candidate) && candidate.fKind != 22) {
        target = candidate;
        hasTarget = true;
        continue;
      }
      if (_Failed()) break;
      fPos = saved;
    }
    t = _Next();
    switch (t->GetKind()) {
      case parametre:
        if (hasTarget) break;
        target = Target();
        target.fKind = parametre;
        target.fParam = t->Get<sWORD>(2);
        hasTarget = true;
        break;
      case leftstring: {
        champvar v;
        _Walk(v, false);
        if (v.GetKind() == kCV_Real || v.GetKind() == kCV_Long || v.GetKind() == kCV_Long8) charIndex = cv2long(v);
        else _Syntax(7);
        FreeCell(v);
        break;
      }
      case xproc: {
        if (hasTarget) {
          _Syntax(37);
          return;
        }
        champvar r;
        const sWORD err = _CallProjectMethod(t->StringAt(2), r);
        if (err != 0) _Syntax(err);
        const bool followed = !_Failed() && r.GetKind() == kCV_Pointer && _Peek()->GetKind() == pointeur;
        if (followed) {
          _Next();
          hasTarget = _TargetFromPointer(r, target);
        }
        FreeCell(r);
        if (!followed) return;
        break;
      }
      case externq7:
        if (hasTarget) {
          _Syntax(37);
          return;
        }
        _CallPlugin(t->StringAt(2), nullptr);
        return;
      case fonction:
        if (hasTarget) {
          _Syntax(37);
          return;
        }
        _CallCommand(t->Get<sWORD>(2), nullptr);
        return;
      case assigne:
        if (hasTarget) {
          champvar v;
          _Walk(v, false);
          if (_Failed()) {
            FreeCell(v);
            return;
          }
          assigned = true;
          if (fPath && fPath->fOpen) _AssignMember(v);
          else if (target.fKind == variab) _StoreVariable(target, v, charIndex);
          else if (target.fKind == parametre) _StoreParameter(target.fParam, v, charIndex);
          else if (target.fKind == xcritere) _StoreField(target, v);
          else FreeCell(v);
          return;
        }
        break;
      default:
        break;
    }
    if (t->GetKind() == plusrien) break;
  }
  if (hasTarget && !assigned && !_Failed()) _Syntax(37);
}

}  // namespace q7
