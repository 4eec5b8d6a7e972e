// The interpreter of token code: the call frame of one run (calcblock), the statement
// loop over a method's step program (cctLink, cct_interpreted), the token walker that
// reads one line strictly left to right (calculLink) and the runner of compiled lines
// built on it (VLineRunner).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "language/code/tokens/VQ7Tokens.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/IInterpreterServices.h"
#include "language/engine/interpreter/VMethodPlan.h"
#include "language/engine/operators/Operators.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {
class VJSONValue;
}

namespace q7 {

class CommandArguments;
class VDBLanguageContext;
class VMethodPlan;
struct champoper_runtime;
class VQ7Variables;
struct VDecodedLine;
struct AttributedValue;
struct cctLink;

// The interpreter's own error (the others are the language context's kErrQ7_ ones).
constexpr sWORD kErrEditRequested = 2001;

// One run of a method or formula.
struct calcblock {
  calcblock(VDBLanguageContext* context, sLONG paramCount, champvar* params)
      : fContext(context), fParamCount(paramCount), fParams(params) {}

  VDBLanguageContext* fContext;
  sLONG fParamCount;          // -1 for a form context
  champvar* fParams;          // cells 0 ($0) to n, not owned
  sWORD fTable = 0;
  uint32_t fOrigin = 0;
  FormulaHandle fCurrentFormula = nullptr;
  uint8_t fStop = 0;          // set when the user asks to edit the method
  cctLink* fLoop = nullptr;   // the statement loop running the frame's method, if any
};

// Raises a language error in the context unless one is pending (the first error of a run
// counts; later ones are its consequences): the one way the interpreter raises errors.
void RaiseError(VDBLanguageContext* context, IInterpreterServices* services, sWORD number);

// The reference semantics: while set, the runs that start take every line through the token
// walker (the statement loop's steps are then all the walker's: no compiled line, no
// compact form, no direct call). Comparisons of the two ways set it; a program never needs it.
void SetWalkerOnly(bool walkerOnly);
bool IsWalkerOnly();

// Runs a method's code in a new frame of locals with the parameter cells (cell 0 the
// result): what the language context does for a project method. 0 or the error.
sWORD ExecuteProjectMethod(VDBLanguageContext* context, VQ7Tokens* code, sLONG paramCount, champvar* params);

// The token walker, the reference semantics: evaluates one formula in a frame, as an
// expression (result given) or a statement, reading its tokens strictly left to right.
class calculLink {
 public:
  // decode: keep the line's reading table for the walker (not wanted for a compiled line).
  calculLink(cctLink* loop, FormulaHandle formula, bool decode = true);
  calculLink(calcblock* frame, FormulaHandle formula);
  ~calculLink();
  calculLink(const calculLink&) = delete;
  calculLink& operator=(const calculLink&) = delete;

  // With a result cell: the formula's value into it; without: runs it as a statement.
  sWORD Execute(champvar* result);

  VDBLanguageContext* GetContext() const { return fContext; }
  // The header of a For line: assigns the start value to the loop variable and gives its
  // scope, name, end value and step (unchanged when not given or not a number).
  // tokenName: the name's address in the line, a key for cctLink::FindVariable.
  void ReadForHeader(uint8_t& scope, uint8_t* name, const uint8_t*& tokenName, Real& end, Real& step);
  // The line of the loop's plan this link runs, for what the plan keeps about it.
  void SetPlanLine(sLONG line) { fPlanLine = line; }
  sWORD GetError() const { return _ContextError(); }

 protected:
  // The base of a runner of compiled lines (VLineRunner).
  calculLink(cctLink* loop, const VFastLine& line);

  // One walk's state.
  struct Walk {
    bool fStatement = false;
    bool fStopBeforeAssign = false;
  };

  sWORD _Walk(champvar& result, bool stopBeforeAssign);
  void _Statement();

  // Tokens.
  const champoper* _Read();
  // The token at the read position (a keyword passed over), from the line's reading
  // table when it has been read there before.
  const champoper* _Next() {
    if (unsigned(fPos) < fStepCount) {
      const VDecodedLine::Step& s = fSteps[fPos];
      if (s.fNext >= 0) {
        fPos = s.fNext;
        fErrorPos = s.fNext;
        return s.fToken;
      }
    }
    return _NextLearn();
  }
  const champoper* _Peek() {
    if (unsigned(fPos) < fStepCount) {
      const VDecodedLine::Step& s = fSteps[fPos];
      if (s.fNext >= 0) {
        fErrorPos = s.fNext;
        return s.fToken;
      }
    }
    const short saved = fPos;
    const champoper* t = _NextLearn();
    fPos = saved;
    return t;
  }
  const champoper* _NextLearn();
  const champoper* _NextRead();
  void _Syntax(sWORD number);
  bool _Failed() const { return _ContextError() != 0; }
  sWORD _ContextError() const;

  // Operands.
  void _Constant(const champoper* token, champvar& out);
  // A text literal's text: converted once per line when the line has a reading table.
  const vkit::VString& _Text(const champoper* token);
  void _VariableOperand(const champoper* token, champvar& operand, const Walk& w);
  // A plain variable or parameter combined into the accumulator without a copy; false
  // when the operand needs the ordinary reading.
  bool _OperandInPlace(const champoper* token, champvar& result, uint8_t& op, bool negate);
  // The storage of a variable named by a token of the running line (null when none).
  const champvar* _StoredVariable(const champoper* token);
  void _ParameterOperand(const champoper* token, champvar& operand, const Walk& w);
  void _PointerOperand(champvar& operand);
  bool _ParseArrayIndex(uint8_t openKind, sLONG* index);
  // tokenName: the name's address in the code when it comes from a token (or null).
  void _ReadVariable(uint8_t scope, const uint8_t* name, uint32_t owner, sLONG i1, sLONG i2, champvar& out,
                     const uint8_t* tokenName = nullptr);
  // The record of a variable of this context's tables, through the loop's slots when the
  // name comes from the code.
  AttributedValue* _Record(VQ7Variables* table, const uint8_t* name, const uint8_t* tokenName);
  void _GetTabVar(const champvar& array, champvar& out, sLONG i1, sLONG i2);
  // The pointer's target in place of a pointer followed by the pointer sign; true when one
  // was taken.
  bool _PostTarget(champvar& operand, const Walk& w);
  // The postfix steps of a variable, parameter or call before the character: target,
  // member, then target and member again for as long as a pointer sign follows.
  void _PostTargetsAndMembers(champvar& operand, const Walk& w);
  // Targets of pointers, each followed by the members behind it.
  void _MembersBehindPointers(champvar& operand, const Walk& w);
  void _PostCharacter(champvar& operand);
  void _CharOfAccumulator(champvar& acc);
  void _CharOfText(champvar& text, sLONG index);

  // Members of objects and collections.
  void _Member(champvar& cell, const champoper* token, bool given, const Walk& w);
  bool _SubscriptKey(champvar& cell, vkit::VString& textKey, sLONG& numKey, bool& isText, bool inExpression);
  bool _OpenMemberPath(champvar& walked, const champoper* stop);
  void _AssignMember(champvar& value);

  // Calls.
  sWORD _CallProjectMethod(const uint8_t* name, champvar& result);
  void _CallCommand(sWORD number, champvar* result);
  void _CallPlugin(const uint8_t* name, champvar* result);
  void _EvaluateArguments(std::vector<champvar>& args);

  // A built-in command's arguments, read as its SYNT graph says (CommandCall.cpp).
  struct ArgumentWalk;
  bool _WalkArguments(sWORD command, const uint8_t* graph, int count, CommandArguments& args);
  bool _MatchArgument(uint8_t type, bool expression, ArgumentWalk& walk, CommandArguments& args);
  bool _MatchValue(uint8_t type, ArgumentWalk& walk, CommandArguments& args);
  bool _MatchReference(uint8_t type, bool expression, ArgumentWalk& walk, CommandArguments& args);
  bool _MatchFormula(ArgumentWalk& walk, CommandArguments& args);
  // An operand that matched: read the ";" or ")" after it, or give it up when something
  // else follows and the node needs a separator.
  bool _EndOperand(champoper_runtime* token, bool expression, short start, ArgumentWalk& walk,
                   CommandArguments& args);
  // A method parameter at the read position, copied into the token.
  bool _ParseParameter(sWORD command, champoper_runtime* token);
  void _ArgumentKindsError(const ArgumentWalk& walk);

  // Assignment targets.
  struct Target {
    Target() { fName[0] = 0; }
    uint8_t fKind = 22;      // 9 variable, 3 field, 13 parameter, 22 none
    uint8_t fScope = 1;
    uint8_t fName[256];      // only fName[0] set until a name is copied
    const uint8_t* fTokenName = nullptr;  // the name's address in the code, when from a token
    uint32_t fOwner = 0;
    sLONG fIndex1 = -1, fIndex2 = -1;
    sWORD fTable = 0, fField = 0;
    sLONG fParam = -1;
  };
  bool _GetVar(Target& t);
  // A target at the read position (false and kind 22 when none).
  bool _ParseTarget(Target& t);
  // The target a pointer names (false for none).
  bool _TargetFromPointer(const champvar& pointer, Target& t);
  // A member path's value followed by the pointer sign.
  bool _MemberPointerTarget(Target& t);
  void _StoreVariable(const Target& t, champvar& v, sLONG charIndex);
  void _StoreParameter(sLONG n, champvar& v, sLONG charIndex);
  void _StoreField(const Target& t, champvar& v);
  void _SetTabVar(champvar& array, champvar& value, sLONG i1, sLONG i2);
  bool _AdjustType(champvar& value, champvar& dest);
  class VQ7Variables* _Table(uint8_t scope, uint32_t owner);

  VDBLanguageContext* fContext;
  const sWORD* fErrorCell;    // the context's error (GetError)
  const bool* fAbortingCell;  // the context's abort flag (IsAborting)
  calcblock* fFrame;
  cctLink* fLoop;
  FormulaHandle fFormula;
  int fLength;                // readable token bytes of the formula
  short fPos = 0;
  short fErrorPos = 0;
  bool fEndedOnSeparator = false;
  bool fEndedOnParenthesis = false;
  bool fStatementFlag = false;
  bool fMemberPathFound = false;
  bool fAssignFound = false;
  const champoper* fStopToken = nullptr;
  sLONG fPlanLine = 0;
  VDecodedLine* fDecoded = nullptr;
  VDecodedLine::Step* fSteps = nullptr;
  unsigned fStepCount = 0;
  // A text literal converted without a reading table: made only when needed, since links
  // are made for every statement.
  std::optional<vkit::VString> fTextScratch;
  // The environment of a link made for a frame without a loop (links of a loop use the
  // loop's): made only then, since links are made for every call.
  std::optional<VOperatorEnvironment> fEnvLocal;
  const VOperatorEnvironment* fEnv;
  IInterpreterServices* fServices;

  // A statement's open member path.
  struct MemberPath;
  MemberPath* fPath = nullptr;
};

// The runner of compiled lines (VFastLine) of a statement loop's method: the walker's
// semantics without the token reading. Made once per loop (cctLink::FastLink) and
// retargeted to each line it runs; the walker (its base) does the stores, the errors and
// whatever a compiled line leaves to the general way.
class VLineRunner final : public calculLink {
 public:
  VLineRunner(cctLink* loop, const VFastLine& line);

  // The value of a compiled condition or expression into `result`, as Execute gives it.
  sWORD ExecuteFast(VFastLine& line, champvar* result);
  // A compiled statement in the form its step's kind names (VStep::StatementKind), for a
  // loop that has checked what it checks first: no error pending, a compiled form the link
  // runs (see cctLink::Fast). A form that declines, having changed nothing, leaves the line
  // to the compiled statement's general way.
  [[gnu::always_inline]] void RunCompiledStatement(uint8_t kind, VFastLine& line) {
    // The forms that store in place do the line's whole work: nothing there reads the
    // link's formula or the frame's current one. A number stored, the commonest statement,
    // first.
    if (__builtin_expect(kind == VStep::kStoreNumber, 1)) {
      if (_FastAssignNumber(line)) return;
    } else if (kind == VStep::kAppend) {
      if (_FastAppendInPlace(line)) return;
    } else if (kind == VStep::kSimpleParameter) {
      if (_FastAssignParameter(line)) return;
    } else if (kind == VStep::kStoreNumberOrAppend) {
      if (_FastAssignNumber(line) || _FastAppendInPlace(line)) return;
    } else if (kind == VStep::kParameter) {
      RunParameterLine(*fLoop, line);
      return;
    }
    Retarget(line);
    const FormulaHandle previous = fFrame->fCurrentFormula;
    fFrame->fCurrentFormula = fFormula;
    _FastStatement(line);
    fFrame->fCurrentFormula = previous;
  }
  // The same for a line storing into a parameter a value that is not of numbers only (a
  // value with calls): the value, then the store.
  void ExecuteParameterStatement(VFastLine& line);
  // The same for a line of `loop`, its value of numbers and calls (VFastLine::
  // fCallsOfNumbers) taken in registers without the loop's link.
  static void RunParameterLine(cctLink& loop, VFastLine& line);
  // The rest of such a line's work the general way, from operand o on (the end of the
  // operands: the store, which the store in place refused), with the value so far: acc
  // with head, whose bytes after the payload its cell keeps (null: no operand taken yet),
  // and when
  // `called`, o's result (owned, o not made again). Ends the line: the frame's current
  // formula becomes `previous` again.
  static void FinishParameterLine(cctLink& loop, VFastLine& line, VFastOperand* o, const VFastConstant* head,
                                  const VFastNumber& acc, bool called, champvar& result, FormulaHandle previous);
  // A compiled condition of numbers only, evaluated in registers: its truth in `out`; false,
  // with nothing changed, when it takes ExecuteFast (other kinds, an error pending).
  bool FastNumericCondition(VFastLine& line, bool& out);
  // A link made for compiled lines runs the next one (it keeps no state between lines).
  void Retarget(const VFastLine& line) {
    fFormula = line.fFormula;
    fLength = line.fLength;
  }

 private:
  // A compiled statement the general way: its index, its value, then the store.
  void _FastStatement(VFastLine& line);
  // An append line's text appended to its target in place; false, with nothing changed,
  // when the line takes _FastStatement (not a text, not a Unicode run).
  bool _FastAppendInPlace(VFastLine& line);
  // false when an error is raised (the value so far kept, as the walker keeps it)
  bool _FastExpression(VFastLine& line, sLONG expr, champvar& result);
  // The same from operand o of expression e on, result the value so far.
  bool _FastExpressionFrom(VFastLine& line, const VFastExpr& e, VFastOperand* o, champvar& result);
  // The expression of a numeric line in registers: false, with nothing changed but the
  // operands' cached records, as soon as an operand or operator needs more (the caller
  // then runs _FastExpression, which reads the same operands again).
  // bound: the operands' kept records were taken without a look (see VFastLine).
  bool _FastNumbers(VFastLine& line, VFastNumber& acc, bool& bound);
  // A numeric line stored in place (a number or boolean over a value of its kind); false,
  // with nothing changed, when it takes _FastStatement.
  bool _FastAssignNumber(VFastLine& line);
  bool _FastOperand(VFastLine& line, VFastOperand& o, champvar& result);
  // The cell a variable or parameter operand is read from (null when there is none).
  const champvar* _StoredOperand(VFastLine& line, VFastOperand& o);
  // A simple expression (VFastExpr::fSimple) in registers, its first operand's cell kept;
  // false, with nothing changed but the operands' cached records, when it takes the
  // general way.
  bool _FastSimple(VFastLine& line, const VFastExpr& e, VFastNumber& acc, const void*& firstCell);
  // The same into a cell, as the general way leaves it.
  bool _FastSimpleValue(VFastLine& line, const VFastExpr& e, champvar& result);
  // A simple value stored in place in a parameter cell that takes its kind; false, with
  // nothing changed, when the line takes _FastStatement.
  bool _FastAssignParameter(VFastLine& line);
  void _FastCall(VFastLine& line, VFastOperand& o, champvar& result);
  // The same for a line of `loop`: self is the loop's link when the caller has it (made
  // only when an argument takes the general way).
  static void _Call(cctLink& loop, VLineRunner* self, VFastLine& line, VFastOperand& o, champvar& result);
  // The method a ready call site keeps, run in a new frame of the loop's context (its
  // fDirectCalls): what the services' call comes to, without its detours.
  static sWORD _DirectCall(cctLink& loop, const VMethodCallSite& site, sLONG count, champvar* params);
  // result := result op value, as the walker combines them; owned: value is ours (freed).
  bool _FastCombine(champvar& result, const champvar* value, champvar* owned, uint8_t op, bool negate);
  bool _FastAppend(VFastLine& line, AttributedValue* target);
  // A compiled line's value stored into parameter n (v taken).
  void _FastStoreParameter(sLONG n, champvar& v);
  // The record of a variable as an expression reads it, through the cached one while its
  // table keeps its shape.
  AttributedValue* _FastRecord(uint8_t scope, const uint8_t* name, uint64_t& shape, AttributedValue*& record);

};

// Runs the method: 0, -1000 aborted, 2001 edit requested, or the error that ended it.
sWORD cct_interpreted(cctLink& link);
// Runs a method in `frame` (of outer's context) from a loop of the same context, as
// cct_interpreted with a loop inheriting outer's set-up: a direct call's whole run, made
// with no error pending.
sWORD RunCalledMethod(calcblock* frame, VQ7Tokens* code, const cctLink& outer);

// The statement loop's link.
struct cctLink {
  // caller: the frame current when the run starts. A method called from a statement loop
  // of the same context takes the caller's operator environment, services and task check
  // (the same context runs for the same process) instead of finding them again.
  cctLink(calcblock* frame, VQ7Tokens* code, const calcblock* caller = nullptr);
  // The same for a frame of outer's context, taking outer's set-up.
  cctLink(calcblock* frame, VQ7Tokens* code, const cctLink& outer);
  ~cctLink();

  VDBLanguageContext* fContext;
  const sWORD* fErrorCell;    // the context's error (GetError)
  const bool* fAbortingCell;  // the context's abort flag (IsAborting)
  calcblock* fFrame;
  VQ7Tokens* fCode;
  vkit::VRefPtr<VMethodPlan> fPlan;  // shared decoding of the method's lines
  sLONG fLine = 0;            // current line, from 1; 0 ends the loop
  FormulaHandle fFormula = nullptr;
  sLONG fFormulaLine = 0;     // the line fFormula is (a Case branch's, in a Case of)
  // What a run takes from the loop that called it in the same context (the same context
  // runs for the same process): made by the outermost loop, shared by the loops it calls,
  // which end before it.
  struct Setup {
    // Declared, so that the optional below may make one before the class is complete.
    Setup() noexcept {}
    VOperatorEnvironment fEnv;
    IInterpreterServices* fServices = nullptr;
    // How the task check between statements is done for this run's process (described on
    // first use: fTaskCheckKnown).
    VTaskCheck fTaskCheck;
    bool fTaskCheckKnown = false;
    bool fTaskChecks = false;  // the check reads or counts something (it does nothing else)
    // Project methods whose call site keeps them are run straight from compiled lines: the
    // program's own services and interpreter serve this run's (interpreted) context.
    bool fDirectCalls = false;
    // Every line through the walker (IsWalkerOnly when the run started).
    bool fWalkerOnly = false;
    // The task's stack floor once known (StackGuard::Floor): a call whose frame lies above
    // it has room.
    uintptr_t fStackFloor = 0;
    // What a call site is checked against (VDBLanguageContext::IsCallSiteReady): the
    // context's root and the stamp of its database's methods, which a context keeps.
    uint32_t fRootNumber = 0;
    const uint64_t* fMethodsStamp = nullptr;
  };
  Setup* fSetup;
  const VOperatorEnvironment& Env() const { return fSetup->fEnv; }
  IInterpreterServices* Services() const { return fSetup->fServices; }
  const VTaskCheck& TaskCheck() const {
    if (!fSetup->fTaskCheckKnown) _DescribeTaskCheck();
    return fSetup->fTaskCheck;
  }

  // The record of a variable named in the code (the name's address in a line is the key):
  // found by name once, then taken from the slot while the table keeps its shape.
  AttributedValue* FindVariable(VQ7Variables* table, const uint8_t* tokenName);

  // The variable tables of a scope (0 to 2) for this run, found once: a run keeps its
  // context and its frame of locals. The table expressions read variables from (the
  // holder's), and the one assignments store to (the context's own).
  [[gnu::always_inline]] VQ7Variables* ReadTable(uint8_t scope) {
    return scope < 3 && (fResolved & (1u << scope)) ? fReadTables[scope] : _ResolveTables(scope, true);
  }
  [[gnu::always_inline]] VQ7Variables* StoreTable(uint8_t scope) {
    return scope < 3 && (fResolved & (1u << scope)) ? fStoreTables[scope] : _ResolveTables(scope, false);
  }
  // The compiled form of line n to run, or null for the walker (a line with text literals
  // outside Unicode mode keeps it).
  VFastLine* Fast(sLONG line, bool statement) {
    if (fSetup->fWalkerOnly) return nullptr;
    VFastLine* fast = fPlan->Fast(line, fFormula, statement);
    return fast && fast->fUsesText && !Env().fUnicode ? nullptr : fast;
  }
  // The runner of this run's compiled lines, made once.
  VLineRunner& FastLink(const VFastLine& line) {
    if (fFastLink) fFastLink->Retarget(line);
    else fFastLink.emplace(this, line);
    return *fFastLink;
  }

 private:
  VQ7Variables* _ResolveTables(uint8_t scope, bool read);
  // The task check as the services describe it, with the context's statement trace.
  void _DescribeTaskCheck() const;
  // The outermost loop's own set-up (fSetup points to it).
  std::optional<Setup> fOwnSetup;
  // Read only once their bit in fResolved is set.
  VQ7Variables* fReadTables[3];
  VQ7Variables* fStoreTables[3];
  uint8_t fResolved = 0;  // bit n: the tables of scope n are found
  std::optional<VLineRunner> fFastLink;

  // A slot is read only once its bit in fSlotsUsed is set (a run starts with none: no
  // stores for the slots of calls that read no variable).
  struct VariableSlot {
    const uint8_t* fName;
    VQ7Variables* fTable;
    uint64_t fShape;
    AttributedValue* fRecord;
  };
  static constexpr size_t kVariableSlots = 16;
  uint16_t fSlotsUsed = 0;
  VariableSlot fVariables[kVariableSlots];
};

// Checked after every operand: kept inline.
inline sWORD calculLink::_ContextError() const { return *fErrorCell; }

}  // namespace q7
