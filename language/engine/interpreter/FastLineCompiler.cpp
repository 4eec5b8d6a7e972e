// Compiling a line into its fast form: the tokens are read as the walker reads them (a
// keyword passed over), and the compile gives up on anything but constants, plain
// variables and parameters, groups, project method calls and binary operators.
#include <cstring>

#include "language/code/tokens/TokenStrings.h"
#include "language/engine/interpreter/ConstantCells.h"
#include "language/engine/interpreter/VFastLine.h"
#include "language/values/pointers/ILanguageContext.h"

namespace q7 {

namespace {

// Deeper groups than this keep the walker (which checks the stack at every level).
constexpr int kMaxDepth = 32;
// More arguments than this keep the walker (the compiled call holds them on the stack).
constexpr sLONG kMaxArguments = 8;

inline bool _IsVariableKind(uint8_t k) { return k == variab || k == localvar || k == globglobvar; }
inline uint8_t _ScopeOf(uint8_t kind) {
  return kind == localvar ? kScopeLocal : (kind == variab ? kScopeProcess : kScopeInterprocess);
}

class Compiler {
 public:
  Compiler(VFastLine& line, FormulaHandle formula)
      : fLine(line), fFormula(formula), fLength(GetReadableTokenLength(formula)) {}

  // The next token (a keyword passed over), or null for one that cannot be read.
  const champoper* Next() {
    const champoper* t = _Read();
    if (t && IsKeywordKind(t->GetKind())) t = _Read();
    return t;
  }
  const champoper* Peek() {
    const int saved = fPos;
    const champoper* t = Next();
    fPos = saved;
    return t;
  }
  // An expression up to one of the ending tokens, whose kind goes to *end; -1 when the
  // expression has a part the fast form does not take.
  sLONG Expression(int depth, uint8_t* end);
  sLONG Name(const uint8_t* name) {
    const sLONG at = sLONG(fLine.fNames.size());
    fLine.fNames.insert(fLine.fNames.end(), name, name + name[0] + 1);
    return at;
  }

  VFastLine& fLine;

 private:
  const champoper* _Read() {
    if (fPos < 0 || fPos >= fLength) return GetEndToken();
    const uint8_t* stored = GetFormulaBytes(fFormula) + kFormulaHeaderSize + fPos;
    const int size = GetStoredTokenSize(stored, fLength - fPos);
    if (size == 0) return nullptr;
    fPos += size;
    return reinterpret_cast<const champoper*>(stored);
  }
  bool _Operand(const champoper* t, VFastOperand& o, int depth);
  // After an operand, only an operator or the end of the expression: whatever else may
  // follow (indexes, members, a pointer sign, a character index) is the walker's.
  bool _Plain() {
    const champoper* t = Peek();
    if (!t) return false;
    switch (t->GetKind()) {
      case operation: case plusrien: case parend: case virgule: case rightbracket: return true;
      default: return false;
    }
  }

  FormulaHandle fFormula;
  int fLength;
  int fPos = 0;
};

bool Compiler::_Operand(const champoper* t, VFastOperand& o, int depth) {
  switch (t->GetKind()) {
    case constante:
      o.fValue.fFlag = 0;
      switch (t->GetSubtype()) {
        case kCV_String: {
          o.fKind = VFastOperand::kText;
          vkit::VString s;
          TokenStringToVString(t->StringAt(4), s);
          o.fText = sLONG(fLine.fTexts.size());
          fLine.fTexts.push_back(std::move(s));
          fLine.fUsesText = true;
          break;
        }
        default: {
          champvar cell;
          cell.fFlag = 0;
          if (!ScalarConstantToCell(t, cell)) return false;
          std::memcpy(&o.fValue, &cell, sizeof o.fValue);  // a scalar's whole value
          break;
        }
      }
      return _Plain();
    case variab: case localvar: case globglobvar:
      o.fKind = VFastOperand::kVariable;
      o.fScope = _ScopeOf(t->GetKind());
      o.fName = Name(t->StringAt(2));
      return _Plain();
    case parametre:
      o.fKind = VFastOperand::kParameter;
      o.fParam = t->Get<sWORD>(2);
      o.fParamOffset = uint32_t(o.fParam > 0 ? o.fParam : 0) * uint32_t(sizeof(champvar));
      return o.fParam >= 0 && _Plain();
    case pareng: {
      if (depth >= kMaxDepth) return false;
      uint8_t end;
      o.fKind = VFastOperand::kGroup;
      o.fExpr = Expression(depth + 1, &end);
      return o.fExpr >= 0 && end == parend && _Plain();
    }
    case xproc: {
      if (depth >= kMaxDepth) return false;
      o.fKind = VFastOperand::kCall;
      fLine.fHasCall = true;
      vkit::VString name;
      TokenStringToVString(t->StringAt(2), name);
      o.fText = sLONG(fLine.fTexts.size());
      fLine.fTexts.push_back(std::move(name));
      const champoper* open = Peek();
      if (!open) return false;
      if (open->GetKind() == pareng) {
        Next();
        // Arguments are consecutive expressions: compiled first, then numbered.
        std::vector<sLONG> args;
        uint8_t end = virgule;
        while (end == virgule) {
          if (sLONG(args.size()) >= kMaxArguments) return false;
          const sLONG e = Expression(depth + 1, &end);
          if (e < 0 || (end != virgule && end != parend)) return false;
          args.push_back(e);
        }
        // Expressions are numbered as they finish, so arguments are kept as a list of
        // their numbers in one more expression whose operands point at them.
        VFastExpr list;
        list.fFirst = sLONG(fLine.fOperands.size());
        list.fCount = sLONG(args.size());
        for (sLONG e : args) {
          VFastOperand a;
          a.fKind = VFastOperand::kGroup;
          a.fExpr = e;
          fLine.fOperands.push_back(a);
        }
        o.fExpr = sLONG(fLine.fExprs.size());
        fLine.fExprs.push_back(list);
        o.fArgCount = list.fCount;
      } else {
        o.fArgCount = 0;
      }
      return _Plain();
    }
    default:
      return false;
  }
}

sLONG Compiler::Expression(int depth, uint8_t* end) {
  // Operands go to a local list first: nested expressions add their own meanwhile.
  std::vector<VFastOperand> operands;
  uint8_t op = kOpTimes;
  bool expecting = true;
  bool negate = false;
  for (;;) {
    const champoper* t = Next();
    if (!t) return -1;
    const uint8_t k = t->GetKind();
    if (k == plusrien || k == parend || k == virgule || k == rightbracket) {
      // A trailing operator or minus is left to the walker.
      if ((expecting && !operands.empty()) || negate) return -1;
      *end = k;
      break;
    }
    if (k == operation) {
      const uint8_t code = t->fBytes[2];
      if (expecting) {
        if (code != kOpMinus) return -1;
        negate = !negate;
      } else {
        if (code > kLastOperatorCode) return -1;
        op = code;
        expecting = true;
      }
      continue;
    }
    if (!expecting) return -1;  // two operands in a row
    VFastOperand o;
    o.fOp = op;
    o.fNegate = negate;
    if (!_Operand(t, o, depth)) return -1;
    switch (o.fKind) {
      case VFastOperand::kConstant:
        if (!o.fNegate && (o.fValue.fKind == kCV_Long || o.fValue.fKind == kCV_Real || o.fValue.fKind == kCV_Long8))
          o.fPath = VFastOperand::kPathNumber;
        break;
      case VFastOperand::kVariable:
        if (!o.fNegate) o.fPath = VFastOperand::kPathVariable;
        break;
      case VFastOperand::kParameter:
        if (!o.fNegate) o.fPath = VFastOperand::kPathParameter;
        break;
      case VFastOperand::kGroup:
        o.fPath = VFastOperand::kPathGroup;
        break;
      case VFastOperand::kCall:
        o.fPath = VFastOperand::kPathCall;
        break;
      default:
        break;
    }
    operands.push_back(o);
    op = kOpTimes;
    expecting = false;
    negate = false;
  }
  VFastExpr e;
  e.fFirst = sLONG(fLine.fOperands.size());
  e.fCount = sLONG(operands.size());
  fLine.fOperands.insert(fLine.fOperands.end(), operands.begin(), operands.end());
  fLine.fExprs.push_back(e);
  return sLONG(fLine.fExprs.size() - 1);
}

// The numeric steps of an expression (see VFastNumberStep); false when an operand is not
// a number constant, variable, parameter or group, or groups nest too deep.
bool _FlattenNumbers(VFastLine& line, sLONG expr, int depth) {
  if (depth >= VFastLine::kNumberStackSize) return false;
  const VFastExpr e = line.fExprs[size_t(expr)];
  for (sLONG i = e.fFirst; i < e.fFirst + e.fCount; ++i) {
    const VFastOperand& o = line.fOperands[size_t(i)];
    VFastNumberStep step;
    step.fOp = o.fOp;
    step.fNegate = o.fNegate;
    step.fOperand = i;
    // A first operand is taken as it is; a negated one (a group) is left to the general
    // form, which negates it through the operators.
    step.fFirst = i == e.fFirst;
    if (step.fFirst && (o.fOp != kOpTimes || o.fNegate)) return false;
    switch (o.fPath) {
      case VFastOperand::kPathNumber: step.fAction = VFastNumberStep::kConstant; break;
      case VFastOperand::kPathVariable: step.fAction = VFastNumberStep::kVariable; break;
      case VFastOperand::kPathParameter: step.fAction = VFastNumberStep::kParameter; break;
      case VFastOperand::kPathGroup: {
        VFastNumberStep open;
        open.fAction = VFastNumberStep::kOpen;
        line.fNumberSteps.push_back(open);
        const sLONG sub = o.fExpr;
        if (!_FlattenNumbers(line, sub, depth + 1)) return false;
        step.fAction = VFastNumberStep::kClose;
        break;
      }
      default:
        return false;
    }
    line.fNumberSteps.push_back(step);
  }
  return true;
}

}  // namespace

bool VFastLine::Compile(FormulaHandle formula, bool statement) {
  *this = VFastLine();
  fFormula = formula;
  fLength = GetReadableTokenLength(formula);
  fState = 0;
  if (!formula) return false;
  Compiler c(*this, formula);
  uint8_t end = plusrien;
  if (statement) {
    const champoper* t = c.Next();
    if (!t) return false;
    if (_IsVariableKind(t->GetKind())) {
      fForm = kAssignVariable;
      fScope = _ScopeOf(t->GetKind());
      fName = c.Name(t->StringAt(2));
      t = c.Next();
      if (t && t->GetKind() == leftbracket) {
        fIndex = c.Expression(0, &end);
        if (fIndex < 0 || end != rightbracket) return false;
        t = c.Next();
      }
    } else if (t->GetKind() == parametre && t->Get<sWORD>(2) >= 0) {
      fForm = kAssignParameter;
      fParam = t->Get<sWORD>(2);
      t = c.Next();
    } else {
      return false;
    }
    if (!t || t->GetKind() != assigne) return false;
  } else {
    fForm = kExpression;
  }
  fRoot = c.Expression(0, &end);
  if (fRoot < 0 || end != plusrien) return false;
  // A value that is one group (a condition's usual form, "If (a<b)") is the group's
  // expression: the same value, read without a group around it.
  for (;;) {
    const VFastExpr& e = fExprs[size_t(fRoot)];
    if (e.fCount != 1) break;
    const VFastOperand& o = fOperands[size_t(e.fFirst)];
    if (o.fKind != VFastOperand::kGroup || o.fNegate) break;
    fRoot = o.fExpr;
  }
  // target := target + one more operand: a text is appended to the target in place.
  if (fForm == kAssignVariable && fIndex < 0) {
    const VFastExpr& e = fExprs[size_t(fRoot)];
    if (e.fCount == 2) {
      const VFastOperand& a = fOperands[size_t(e.fFirst)];
      const VFastOperand& b = fOperands[size_t(e.fFirst + 1)];
      fAppend = a.fKind == VFastOperand::kVariable && !a.fNegate && a.fScope == fScope &&
                std::memcmp(Name(a.fName), Name(fName), size_t(Name(fName)[0]) + 1) == 0 && b.fOp == kOpPlus &&
                !b.fNegate &&
                (b.fKind == VFastOperand::kText || b.fKind == VFastOperand::kVariable ||
                 b.fKind == VFastOperand::kParameter);
    }
  }
  for (VFastExpr& e : fExprs) {
    if (e.fCount < 1 || e.fCount > 2 || fOperands[size_t(e.fFirst)].fOp != kOpTimes) continue;
    bool simple = true;
    for (sLONG i = e.fFirst; i < e.fFirst + e.fCount; ++i)
      simple = simple && fOperands[size_t(i)].fPath <= VFastOperand::kPathParameter;
    if (!simple) continue;
    e.fSimple = uint8_t(e.fCount);
    e.fParameterFirst = fOperands[size_t(e.fFirst)].fPath == VFastOperand::kPathParameter;
    e.fConstantSecond = e.fCount == 2 && fOperands[size_t(e.fFirst + 1)].fPath == VFastOperand::kPathNumber;
  }
  fSimpleParameter = fForm == kAssignParameter && fExprs[size_t(fRoot)].fSimple != 0;
  if (fForm == kAssignParameter && fHasCall) {
    const VFastExpr& e = fExprs[size_t(fRoot)];
    const VFastOperand& a = fOperands[size_t(e.fFirst)];
    fCallsOfNumbers = a.fOp == kOpTimes && !a.fNegate;
    for (sLONG i = e.fFirst; i < e.fFirst + e.fCount; ++i) {
      const uint8_t path = fOperands[size_t(i)].fPath;
      fCallsOfNumbers = fCallsOfNumbers && (path <= VFastOperand::kPathParameter || path == VFastOperand::kPathCall);
    }
  }
  if (fHasCall) {
    fCallSites.resize(fTexts.size());
    fTinyCallees.resize(fTexts.size());
  }
  fNumeric = !fHasCall && !fUsesText && _FlattenNumbers(*this, fRoot, 0);
  if (!fNumeric) fNumberSteps.clear();
  for (const VFastNumberStep& step : fNumberSteps) {
    if (step.fAction != VFastNumberStep::kVariable) continue;
    const int8_t scope = int8_t(fOperands[size_t(step.fOperand)].fScope);
    if (fNumberScope == -1) fNumberScope = scope;
    if (fNumberScope != scope || scope > 2) {  // mixed, or a scope of no kept table
      fNumberScope = -2;
      break;
    }
  }
  if (fNumberScope < 0) fNumberScope = -1;
  fNumericAssign = fNumeric && fForm == kAssignVariable && fIndex < 0;
  fState = 1;
  return true;
}

}  // namespace q7
