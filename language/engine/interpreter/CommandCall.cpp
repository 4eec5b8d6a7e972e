// Built-in command calls from formulas: the command's arguments are read as its compiled
// prototype (the SYNT graph, VMakeSYNT) says. Values are evaluated and checked against the
// kinds the node accepts; variables, fields, tables, parameters and operator symbols are
// passed as operand tokens for the command to resolve; a formula argument is passed
// unevaluated. The entries fill the call record, and the context runs the command.
//
// One walk over the graph per call: a node that matches moves on along its next or loop
// link, one that fails tries its alternative, then its optional or repetition exits; an
// argument that matches nothing raises 59 with the kinds the nodes tried there expected.
// A value is evaluated once per argument and reused while alternatives are tried.
#include <cstring>

#include "language/code/tokens/DeclarationCommands.h"
#include "language/code/tokens/TokenCopy.h"
#include "language/engine/catalogue/VMakeSYNT.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/CellFree.h"
#include "language/engine/interpreter/CommandArguments.h"
#include "language/engine/interpreter/Interpreter.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CCRecord.h"
#include "language/values/conversions/CellConversions.h"

namespace q7 {

namespace {

constexpr sWORD kCommandAssert = 1129;
constexpr sWORD kNoNode = -1;

// Error numbers of argument reading.
constexpr sWORD kErrNeedsArguments = 1;
constexpr sWORD kErrNotANumber = 7;
constexpr sWORD kErrSeparatorExpected = 24;
constexpr sWORD kErrUnclosedFormula = 48;
constexpr sWORD kErrLastSeparatorExpected = 58;
constexpr sWORD kErrWrongArgument = 59;
constexpr sWORD kErrNoSuchParameter = 60;

// SYNT type codes (VMakeSYNT).
using namespace synt;

// One node of a graph, from 1; links of 65535 read as -1 (none).
struct SyntNode {
  const uint8_t* fAt;
  SyntNode(const uint8_t* graph, int n) : fAt(graph + synt::kHeaderSize + (n - 1) * synt::kNodeSize) {}
  uint8_t Type() const { return fAt[synt::kType]; }
  bool Optional() const { return fAt[synt::kOptional] != 0; }
  uint8_t Role() const { return fAt[synt::kRole]; }
  bool Expression() const { return fAt[synt::kExpression] != 0; }
  sWORD Link(int offset) const {
    uint16_t v;
    std::memcpy(&v, fAt + offset, 2);
    return sWORD(v);
  }
  sWORD Alternative() const { return Link(synt::kAlternative); }
  sWORD Next() const { return Link(synt::kNext); }
  sWORD Loop() const { return Link(synt::kLoop); }
};

int NodeCount(const uint8_t* graph) {
  uint16_t count;
  std::memcpy(&count, graph, 2);
  return count;
}

// The operator code an operator node asks for (the second for "><").
bool OperatorMatches(uint8_t type, uint8_t code) {
  static constexpr uint8_t kCodes[] = {kOpTimes,     kOpGreater,      kOpLess, kOpGreaterEqual,
                                       kOpLessEqual, kOpNotEqual,     kOpAnd,  kOpOr,
                                       kOpEqual,     kOpPlusMinus,    kOpLess};
  if (type == kModuloOperator) return code == kOpModulo;
  if (type == kLastOperator) return code == kOpLess || code == kOpGreater;
  return type >= kFirstOperator && type < kLastOperator && code == kCodes[type - kFirstOperator];
}

void ToReal(champvar& v) {
  Real r;
  switch (v.GetKind()) {
    case kCV_Long: case kCV_Time: r = Real(v.GetLong()); break;
    case kCV_Long8: r = Real(v.GetLong8()); break;
    default: return;
  }
  v.fKind = kCV_Real;
  v.SetReal(r);
}

bool Convert(champvar& v, uint8_t kind) {
  champvar converted;
  if (!copycv_adjustetype_uninitialized(v, converted, kind, 0, 0)) return false;
  FreeCell(v);
  copy2cv(converted, v);
  return true;
}

// A value's conversion for a value node, and whether the node accepts it then.
bool AcceptValue(uint8_t type, champvar& v, bool unicode) {
  const uint8_t kind = v.GetKind();
  switch (type) {
    case 1:
      if (kind == kCV_Long8 || kind == kCV_Time) ToReal(v);
      return v.GetKind() == kCV_Real || v.GetKind() == kCV_Long;
    case 2:
      if (kind == kCV_Long || kind == kCV_Long8 || kind == kCV_Time) ToReal(v);
      return v.GetKind() == kCV_Real;
    case 3: case 4:
      if (unicode) {
        if (kind == kCV_Text || kind == kCV_StrFix) return Convert(v, kCV_Unicode);
        return kind == kCV_Unicode;
      }
      if (kind == kCV_Unicode) return Convert(v, kCV_Text);
      if (kind == kCV_StrFix && type == 4) {
        // The fixed string's bytes as a legacy text.
        ccrecord text;
        const uint8_t* bytes = v.FixPString();
        if (ccrecord_FromConcat(bytes + 1, nullptr, bytes[0], 0, text)) {
          v.fKind = kCV_Text;
          v.SetText(text);
        }
      }
      return v.GetKind() == kCV_Text || v.GetKind() == kCV_StrFix;
    case 5: return kind == kCV_Date;
    case 6: return kind == kCV_Boolean;
    case 7: return kind == kCV_Time;
    case 8: return kind == kCV_Object;
    case 9: return kind == kCV_Pointer || kind == kCV_LegacyPointer;
    case 10: return true;
    case 11: return kind != kCV_Undefined;
    case 12: return kind == kCV_Collection;
    case 13: return kind == kCV_Picture;
    default: return false;
  }
}

}  // namespace

// The state of one walk that the matching and the error of a wrong argument read.
struct calculLink::ArgumentWalk {
  static constexpr int kMaxTried = 21;

  sWORD fCommand = 0;
  champvar fHeld;  // the value evaluated for the current argument, while held
  bool fHolding = false;
  short fHeldStart = 0, fHeldEnd = 0;
  bool fHeldSeparator = false, fHeldParenthesis = false;
  bool fSeparator = false, fParenthesis = false;  // how the current argument ended
  bool fClosed = false;                           // an argument ended on ")"
  uint8_t fTried[kMaxTried];  // the type codes tried since the last match (the first 21)
  int fTriedCount = 0;

  void Release() {
    if (fHolding) FreeCell(fHeld);
    fHolding = false;
  }
};

void calculLink::_CallCommand(sWORD number, champvar* result) {
  if (result) {
    result->fKind = kCV_Undefined;
    result->fFlag = 0;
  }
  if (number == kCommandAssert && !fContext->IsAssertEnabled()) {
    // Disabled assertions: the arguments are passed over, not evaluated.
    while (_Next()->GetKind() != plusrien) {
    }
    return;
  }
  const short afterName = fPos;
  const uint8_t* graph = fServices->GetCommandPrototype(number);
  const int count = graph ? NodeCount(graph) : 0;
  CommandArguments args(fContext->GetContext_interpreted());
  if (count > 0) {
    bool parse = false;
    if (_Peek()->GetKind() == pareng) {
      _Next();
      // "()" gives no argument; its ")" is read with it.
      if (_Peek()->GetKind() == parend) _Next();
      else parse = true;
    }
    if (!parse && SyntNode(graph, 1).Type() != kNoArgument) {
      _Syntax(kErrNeedsArguments);
      return;
    }
    if (parse && !_WalkArguments(number, graph, count, args)) return;
  }
  if (_Failed()) return;
  runtimeq7Link call;
  call.fResult = result;
  call.fFrame = fFrame;
  call.fArguments = args.GetEntries();
  call.fArgumentCount = args.GetCount();
  call.fCommand = number;
  call.fPosition = afterName;
  if (!fServices->ExecuteCommand(call)) _Syntax(kErrQ7_UnknownCommand);
}

bool calculLink::_WalkArguments(sWORD command, const uint8_t* graph, int count, CommandArguments& args) {
  ArgumentWalk walk;
  walk.fCommand = command;
  bool failed = false;
  bool lastEndedOnSeparator = false;
  sWORD n = 1;
  // Every argument takes at most one pass over the graph; a graph that loops without
  // reading anything (a repeated "X") is left when that is spent.
  long visits = long(CommandArguments::kMaxEntries + 2) * 2 * (count + 1);
  while (n >= 1 && n <= count && visits-- > 0) {
    const SyntNode node(graph, n);
    const uint8_t type = node.Type();
    if (walk.fTriedCount < ArgumentWalk::kMaxTried) walk.fTried[walk.fTriedCount++] = type;
    walk.fSeparator = walk.fParenthesis = false;

    bool matched;
    if (args.IsFull()) {
      matched = false;
    } else if (type == kNoArgument) {
      // No (more) arguments: not as the first node, since arguments are present.
      matched = n != 1;
      if (matched) walk.fSeparator = walk.fParenthesis = true;
    } else if (walk.fClosed) {
      matched = false;
    } else {
      matched = _MatchArgument(type, node.Expression(), walk, args);
    }

    sWORD next;
    const uint8_t role = node.Role();
    if (matched) {
      walk.Release();
      walk.fTriedCount = 0;
      if (role == 1) next = node.Next() != kNoNode ? node.Next() : n;
      else if (role == 2 || role == 3) next = node.Loop();
      else next = node.Next();
      lastEndedOnSeparator = walk.fSeparator && !walk.fParenthesis;
    } else if (_Failed()) {
      failed = true;
      break;
    } else if (node.Alternative() != kNoNode) {
      next = node.Alternative();
    } else if (node.Optional()) {
      next = role == 2 ? node.Loop() : role == 3 ? sWORD(n + 1) : node.Next();
      // The list is still open: an argument is there that no node takes (an optional
      // last argument of a wrong kind is an error, not an argument left out).
      if (next == kNoNode && !walk.fClosed) {
        _ArgumentKindsError(walk);
        failed = true;
        break;
      }
    } else if (role == 1) {
      next = node.Loop();
    } else if (role == 2) {
      next = node.Next();
    } else if (role == 3) {
      next = sWORD(n + 1);
    } else {
      fContext->SetError(0);
      _ArgumentKindsError(walk);
      failed = true;
      break;
    }
    if (matched && node.Expression() && !walk.fSeparator && !walk.fParenthesis) {
      _Syntax(next != kNoNode ? kErrSeparatorExpected : kErrLastSeparatorExpected);
      failed = true;
      break;
    }
    // A matched argument that ended on ")" closes the list (a failed one may be read again
    // by the next alternative).
    if (matched && walk.fParenthesis) walk.fClosed = true;
    if (_Failed()) {
      failed = true;
      break;
    }
    n = next;
  }
  walk.Release();
  // The graph ended while the list goes on: an argument that no node took (59 with the
  // kinds tried for it), or more arguments than the command takes.
  if (!failed && !walk.fClosed && lastEndedOnSeparator) {
    if (walk.fTriedCount > 0 && !args.IsFull()) _ArgumentKindsError(walk);
    else _Syntax(kErrLastSeparatorExpected);
    failed = true;
  }
  return !failed && !_Failed();
}

bool calculLink::_MatchArgument(uint8_t type, bool expression, ArgumentWalk& walk, CommandArguments& args) {
  if (type >= kFirstValue && type <= kLastValue) return _MatchValue(type, walk, args);
  if (type == kParameter) {
    champoper_runtime* token = args.NewOperand();
    if (!token) return false;
    if (walk.fHolding) fPos = walk.fHeldStart;
    const short start = fPos;
    if (!_ParseParameter(walk.fCommand, token)) {
      args.DropOperand(token);
      if (!_Failed()) fPos = start;
      return false;
    }
    return _EndOperand(token, expression, start, walk, args);
  }
  if ((type >= kVariable && type <= kTable) || (type >= kFieldOrTable && type <= kVariableOrParameter))
    return _MatchReference(type, expression, walk, args);
  if ((type >= kFirstOperator && type <= kLastOperator) || type == kModuloOperator) {
    if (walk.fHolding) fPos = walk.fHeldStart;
    const short start = fPos;
    const champoper* t = _Peek();
    if (t->GetKind() != operation || !OperatorMatches(type, t->fBytes[2])) return false;
    champoper_runtime* token = args.NewOperand();
    if (!token) return false;
    _Next();
    CopyChampOper(t, token, vardef(), 0);
    return _EndOperand(token, expression, start, walk, args);
  }
  if (type == kFormula) return _MatchFormula(walk, args);
  return false;
}

bool calculLink::_MatchValue(uint8_t type, ArgumentWalk& walk, CommandArguments& args) {
  if (!walk.fHolding) {
    walk.fHeldStart = fPos;
    _Walk(walk.fHeld, false);
    walk.fHolding = true;
    walk.fHeldEnd = fPos;
    walk.fHeldSeparator = fEndedOnSeparator;
    walk.fHeldParenthesis = fEndedOnParenthesis;
  } else {
    fPos = walk.fHeldEnd;
  }
  walk.fSeparator = walk.fHeldSeparator;
  walk.fParenthesis = walk.fHeldParenthesis;
  if (_Failed()) return false;
  if (!AcceptValue(type, walk.fHeld, fEnv->fUnicode)) return false;
  if (!args.AddValue(walk.fHeld)) return false;
  walk.fHolding = false;
  return true;
}

bool calculLink::_MatchReference(uint8_t type, bool expression, ArgumentWalk& walk, CommandArguments& args) {
  if (walk.fHolding) fPos = walk.fHeldStart;
  const short start = fPos;
  const champoper* first = _Peek();
  Target target;
  const bool parsed = _ParseTarget(target);
  if (_Failed()) return false;
  const bool variable = parsed && target.fKind == variab && target.fName[0] != 0;
  const bool fieldOrTable = parsed && target.fKind == xcritere;
  const bool field = fieldOrTable && target.fField != 0;
  bool matches;
  switch (type) {
    case kVariable: case kVariableOrParameter: matches = variable; break;
    case kField: matches = field; break;
    case kVariableOrField: case kVariableFieldOrParameter: matches = variable || field; break;
    case kTableOfField: matches = fieldOrTable && target.fTable != 0; break;
    case kTable: matches = fieldOrTable && target.fTable != 0 && target.fField == 0; break;
    case kFieldOrTable: matches = fieldOrTable; break;
    default: matches = false; break;
  }
  champoper_runtime* token = nullptr;
  if (matches) {
    token = args.NewOperand();
    if (!token) return false;
    if (variable) {
      // The variable pointer token: scope, both indexes, the owner and the name. A local
      // belongs to the running frame.
      uint8_t* b = token->fBytes;
      const uint32_t owner = target.fOwner != 0 ? target.fOwner
                             : target.fScope == kScopeLocal ? fContext->GetCurrentFrameID()
                                                            : fContext->GetContextID();
      b[0] = tokenVariable;
      b[2] = target.fScope;
      StorePacked(b + 4, int32_t(target.fIndex1));
      StorePacked(b + 8, int32_t(target.fIndex2));
      StorePacked(b + 12, owner);
      std::memcpy(b + 16, target.fName, size_t(target.fName[0]) + 1);
    } else if (first->GetKind() == xcritere) {
      CopyChampOper(first, token, vardef(), 0);  // with its subtable path
    } else {
      // A field or table reached through a pointer.
      uint8_t* b = token->fBytes;
      b[0] = xcritere;
      StorePacked(b + 2, target.fField);
      StorePacked(b + 4, target.fTable);
    }
  } else {
    fPos = start;
    if (type != kVariableFieldOrParameter && type != kVariableOrParameter) return false;
    token = args.NewOperand();
    if (!token) return false;
    const uint8_t after = _ParseParameter(walk.fCommand, token) ? _Peek()->GetKind() : uint8_t(plusrien);
    if (after != parend && after != virgule) {
      args.DropOperand(token);
      if (!_Failed()) fPos = start;
      return false;
    }
  }
  return _EndOperand(token, expression, start, walk, args);
}

bool calculLink::_EndOperand(champoper_runtime* token, bool expression, short start, ArgumentWalk& walk,
                             CommandArguments& args) {
  walk.Release();
  const uint8_t k = _Peek()->GetKind();
  if (k == parend || k == virgule) {
    _Next();
    walk.fParenthesis = k == parend;
    walk.fSeparator = k == virgule;
  } else if (expression) {
    // Something follows the reference: the argument is an expression, not this operand.
    fPos = start;
    args.DropOperand(token);
    return false;
  }
  args.AddOperand(token);
  return true;
}

bool calculLink::_MatchFormula(ArgumentWalk& walk, CommandArguments& args) {
  if (walk.fHolding) fPos = walk.fHeldStart;
  if (!args.AddFormula(fFormula, fPos)) return false;
  // The tokens up to the ")" that closes the argument list are passed over.
  int depth = 0;
  for (;;) {
    const uint8_t k = _Next()->GetKind();
    if (k == plusrien) {
      _Syntax(kErrUnclosedFormula);
      return false;
    }
    if (k == pareng) ++depth;
    else if (k == parend && depth-- == 0) break;
  }
  walk.fSeparator = walk.fParenthesis = true;
  return true;
}

bool calculLink::_ParseParameter(sWORD command, champoper_runtime* token) {
  const champoper* t = _Peek();
  if (t->GetKind() != parametre) return false;
  _Next();
  CopyChampOper(t, token, vardef(), 0);
  const sWORD k = t->Get<sWORD>(2);
  if (k < 0) {
    // A computed parameter number: ${expression}.
    if (_Peek()->GetKind() != leftbracket) return false;
    _Next();
    champvar v;
    _Walk(v, false);
    if (_Failed()) {
      FreeCell(v);
      return false;
    }
    if (!IsNumberKind(v.GetKind())) {
      FreeCell(v);
      _Syntax(kErrNotANumber);
      return false;
    }
    const sLONG p = cv2long(v);
    FreeCell(v);
    StorePacked(token->fBytes + 2, sWORD(p >= 1 ? -p : p));
    return true;
  }
  if (k <= fFrame->fParamCount) return true;
  if (IsDeclaration(command)) return true;  // a declaration may name parameters not given
  if (fContext->GetContext_compiled() && !fLoop) _Syntax(kErrNoSuchParameter);
  return false;
}

void calculLink::_ArgumentKindsError(const ArgumentWalk& walk) {
  if (_Failed()) return;
  fContext->SetError(kErrWrongArgument);
  fServices->ArgumentKindsError(fContext, kErrWrongArgument, walk.fTried, size_t(walk.fTriedCount));
}

}  // namespace q7
