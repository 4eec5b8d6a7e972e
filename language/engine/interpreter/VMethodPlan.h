// What the statement loop learns once about a method's code and reuses on every pass:
// the first token kind of each line, and the results of its forward scans for partner
// lines (End if, Else, End while, End for, the branches of a Case of). Scans evaluate
// nothing, so their results depend only on the code. Plans are kept per thread for the
// code objects they describe (retained, so that an address is never reused meanwhile).
#pragma once

#include <vector>

#include "language/code/tokens/VQ7Tokens.h"
#include "language/engine/interpreter/VFastLine.h"
#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// A line's token reading, learnt as the evaluator walks it: for each read position, the
// token found there (a keyword passed over) and the position after it; and the text
// literals already converted. Reading depends only on the stored bytes, so every later
// pass takes these instead of decoding the tokens again.
struct VDecodedLine {
  struct Step {
    const champoper* fToken = nullptr;  // into the line's block
    short fNext = -1;                   // -1: not read yet
  };
  FormulaHandle fFormula = nullptr;
  std::vector<Step> fSteps;             // indexed by read position, 0 to the length
  std::vector<std::pair<int, vkit::VString>> fTexts;  // token offset, converted literal
};

// A line's assignment target as its first pass parsed it: a variable named by the line's
// first token (its indexes, evaluated on every pass, follow at fAfterName).
struct VAssignTarget {
  int8_t fState = -1;                     // -1 not known yet, 0 none, 1 the variable below
  FormulaHandle fFormula = nullptr;       // the block fTokenName points into
  uint8_t fScope = 0;
  bool fIndexed = false;                  // an index follows the name
  short fAfterName = 0;                   // read position after the name
  const uint8_t* fTokenName = nullptr;    // the name in the line's block
};

// A step of a method's program (VMethodPlan::Steps), one per line: what the line does and
// the form that runs it, chosen once when the program is made (StatementKind and
// ConditionKind). fNext is the line run after it: the lines that do nothing (comments,
// empty lines, End if, End case, an Else or a branch reached after its block ran) are
// passed over by the steps that lead to them, and their own step (kNothing) leads on.
struct VStep {
  enum Kind : uint8_t {
    kIf,                // an If: on at fNext, or at fJump when its condition is false
    kIfSimple,          // the same with a condition of one simple expression (VFastExpr::fSimple)
    kStatement,         // a compiled statement (fFast) of no form below
    kStoreNumber,       // a compiled statement storing numbers in a variable: in place when a number
    kAppend,            // t:=t+u compiled: u appended to the text t in place when texts
    kStoreNumberOrAppend,  // t:=t+u of variables: in place as a number, else appended as a text
    kSimpleParameter,   // a compiled statement storing a simple expression in a parameter
    kParameter,         // a compiled statement storing another value (one with calls) in a parameter
    kWalk,              // a statement the walker runs
    kNothing,           // a line that does nothing: on at fNext
    kWhile,             // a While: into its body at fNext, or at fJump when its condition is false
    kEndWhile,          // back to its While
    kRepeat,            // a Repeat: into its body at fNext
    kUntil,             // an Until: back to its Repeat's body, or on at fNext
    kFor,               // a For: its header read, on at its End for (fJump, 0 when none)
    kEndFor,            // an End for: the next pass (its For's body), or on at fNext
    kCaseOf,            // a Case of: its branches' conditions, then the branch taken
  };
  // The kind of a statement (not a condition) whose compiled form for the run is `fast`
  // (null: the walker's). A form that declines (a value of another kind than it takes)
  // falls to the compiled statement's general way (VLineRunner::RunCompiledStatement).
  static Kind StatementKind(const VFastLine* fast) {
    if (!fast) return kWalk;
    if (fast->fSimpleParameter) return kSimpleParameter;
    if (fast->fForm == VFastLine::kAssignParameter && !fast->fNumeric) return kParameter;
    if (fast->fNumericAssign) return fast->fAppend ? kStoreNumberOrAppend : kStoreNumber;
    return fast->fAppend ? kAppend : kStatement;
  }
  // Whether a statement kind runs a compiled form (VLineRunner::RunCompiledStatement).
  static bool IsCompiledStatement(uint8_t kind) { return kind >= kStatement && kind <= kParameter; }
  // The kind of an If whose condition's compiled form is `fast` (null: none).
  static Kind ConditionKind(const VFastLine* fast) {
    return fast && fast->fNumeric && fast->fExprs[size_t(fast->fRoot)].fSimple ? kIfSimple : kIf;
  }
  uint8_t fKind = kWalk;
  sLONG fNext = 0;                   // the line run next (0: the method ends)
  sLONG fJump = 0;
  FormulaHandle fFormula = nullptr;  // the line's block
  VFastLine* fFast = nullptr;        // kIfSimple and the statements compiled
};

class VMethodPlan {
 public:
  explicit VMethodPlan(VQ7Tokens* code);

  sLONG GetCount() const { return sLONG(fKinds.size()); }
  // Kind of the first token of line n (1-based).
  uint8_t GetKind(sLONG line) const { return fKinds[size_t(line - 1)]; }

  // The line at which execution continues after the scans of the statement loop; 0
  // when no partner exists.
  sLONG AfterIfFalse(sLONG line);     // If whose condition is false
  sLONG AfterElse(sLONG line);        // Else reached after the true branch
  sLONG AfterEndWhile(sLONG line);    // While whose condition is false
  sLONG AfterBranch(sLONG line);      // ":" reached after its branch ran
  sLONG EndForOf(sLONG line);         // the End for line of a For (not after it)
  // Level-0 stops of a Case of: branch lines, an Else, the End case (last).
  const std::vector<sLONG>& CaseStops(sLONG line);
  // Whether line n is a variable or parameter (with indexes) followed by ":=": -1 not
  // known yet, 0 or 1 as the statement's first scan found it.
  int8_t& DirectAssignment(sLONG line) { return fDirect[size_t(line - 1)]; }
  // The parsed target of a line whose statement is a direct assignment.
  VAssignTarget& AssignTarget(sLONG line) { return fTargets[size_t(line - 1)]; }

  // The reading table of line n for its block (of `length` readable bytes); null when the
  // block is not the one the table was made for.
  VDecodedLine* Decoded(sLONG line, FormulaHandle formula, int length) {
    if (line < 1 || line > GetCount()) return nullptr;
    VDecodedLine& d = fDecoded[size_t(line - 1)];
    const size_t positions = size_t(length > 0 ? length : 0) + 1;  // the end position too
    if (!d.fFormula) {
      d.fFormula = formula;
      d.fSteps.resize(positions);
    }
    return d.fFormula == formula && d.fSteps.size() == positions ? &d : nullptr;
  }

  // The compiled form of line n (a statement, or a condition when not), compiled on first
  // use; null when the line keeps the walker.
  VFastLine* Fast(sLONG line, FormulaHandle formula, bool statement) {
    if (line < 1 || line > GetCount() || !formula) return nullptr;
    VFastLine& f = fFast[size_t(line - 1)];
    if (f.fState < 0 || f.fFormula != formula) f.Compile(formula, statement);
    return f.fState == 1 ? &f : nullptr;
  }

  // The method's step program, indexed by line, made on first use for the run's text mode
  // (walkerOnly: every line the walker's, the reference semantics) and made again once the
  // code is edited; null for a method of no line. first: the first line to run (0: none).
  // Steps hold while the code's edit count is `edits`.
  const VStep* Steps(bool unicode, bool walkerOnly, sLONG& first, uint32_t& edits) {
    if (!fProgramMade || fProgramUnicode != unicode || fProgramWalker != walkerOnly ||
        fProgramEdits != fCode->GetEdits())
      _MakeSteps(unicode, walkerOnly);
    first = fProgramFirst;
    edits = fProgramEdits;
    return fProgram.empty() ? nullptr : fProgram.data();
  }

  // The first line from `line` on that does something, an Else or a branch reached after
  // its block followed to the end of its If or Case of (0: none): the step after a line.
  sLONG NextStep(sLONG line);

  // The same steps when every one is tiny (IsTinyStep): the method then runs from them
  // without a statement loop of its own (RunTinyMethod); null otherwise.
  // params: the highest parameter they name (0: none but $0).
  const VStep* Tiny(bool unicode, sLONG& first, uint32_t& edits, sLONG& params) {
    const VStep* steps = Steps(unicode, false, first, edits);
    params = fTinyParams;
    return fTiny ? steps : nullptr;
  }

  // The plan of a code object (this thread's cache, which keeps a reference: the caller
  // retains it for as long as it runs the code).
  // The last plan found comes first (a method calling itself, a loop calling one method),
  // inline: every call of a method asks.
  static VMethodPlan* Get(VQ7Tokens* code) {
    VMethodPlan* last = tLast;
    if (last && last->fCode.Get() == code && last->GetCount() == code->GetCount()) return last;
    return _Find(code);
  }

  // A number that changes whenever a plan of this thread is deleted or makes its steps
  // again: what a caller keeps of a plan (its address, its steps) holds while it is the same.
  static uint64_t Generation() { return tGeneration; }

  // Plans never leave the thread that made them: a plain count keeps them.
  void Retain() { ++fRefs; }
  void Release() {
    if (--fRefs == 0) _Delete();
  }

 private:
  sLONG _Scan(sLONG line, int mode);
  // The one compile function: every line's step, its kind chosen by what the line is and
  // its compiled form.
  void _MakeSteps(bool unicode, bool walkerOnly);
  [[gnu::noinline]] void _Delete();
  static VMethodPlan* _Find(VQ7Tokens* code);
  // The last plan Get gave on this thread: the cache's reference keeps it (a clear of the
  // cache replaces it at once).
  static inline thread_local VMethodPlan* tLast = nullptr;
  static inline thread_local uint64_t tGeneration = 1;
  sLONG& _Memo(std::vector<sLONG>& memo, sLONG line) { return memo[size_t(line - 1)]; }

  int fRefs = 0;
  vkit::VRefPtr<VQ7Tokens> fCode;
  std::vector<uint8_t> fKinds;
  std::vector<sLONG> fIfFalse, fElse, fWhile, fBranch, fFor;  // -1: not scanned yet
  std::vector<std::vector<sLONG>> fCase;
  std::vector<int8_t> fDirect;
  std::vector<VAssignTarget> fTargets;
  std::vector<VDecodedLine> fDecoded;  // sized once: tables keep their addresses
  std::vector<VFastLine> fFast;        // sized once: compiled lines keep their addresses
  bool fProgramMade = false;
  bool fProgramUnicode = false;
  bool fProgramWalker = false;
  bool fTiny = false;
  sLONG fTinyParams = 0;
  sLONG fProgramFirst = 0;
  uint32_t fProgramEdits = 0;
  std::vector<VStep> fProgram;
};

}  // namespace q7
