// A line compiled once into a compact form the interpreter runs without reading tokens:
// an expression is a list of operands (constants converted, variables and parameters
// named, parenthesised groups and project method calls as nested expressions), each with
// the operator that combines it with the value so far, strictly left to right as the
// walker does. Only lines made of those parts compile; every other line (commands,
// fields, members, pointers, indexes inside expressions, anything unusual) keeps the
// walker. Running a compiled line gives the same values, errors and effects as walking it.
#pragma once

#include <bit>
#include <cstdint>
#include <vector>

#include "language/code/tokens/VQ7Tokens.h"
#include "language/engine/context/VMethodCallSite.h"
#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

struct AttributedValue;
class VMethodPlan;
class VQ7Variables;
struct VStep;

// A scalar constant's whole value: a cell's kind, mark and first 14 payload bytes (the
// 16 bytes of a plain value), so that an operand stays within a cache line.
using VFastConstant = champvar_template<12>;
static_assert(sizeof(VFastConstant) == 16);

struct VFastOperand {
  enum Kind : uint8_t { kConstant, kText, kVariable, kParameter, kGroup, kCall };
  // How the expression loop takes it: a number constant, a variable or a parameter read in
  // place (none negated), a group, a call, or the general way.
  enum Path : uint8_t { kPathNumber, kPathVariable, kPathParameter, kPathGroup, kPathCall, kPathGeneral };
  uint8_t fKind = kConstant;
  uint8_t fPath = kPathGeneral;
  uint8_t fOp = 3;            // the operator combining it with the value so far (times: the first)
  bool fNegate = false;       // a unary minus before it
  uint8_t fScope = 0;         // variables
  sLONG fParam = 0;           // parameters
  sLONG fName = -1;           // variables: offset of the name in the line's name buffer
  sLONG fText = -1;           // texts: index in the line's texts; calls: the method's name
  sLONG fExpr = -1;           // groups: the expression; calls: the list of the arguments (groups)
  sLONG fArgCount = 0;        // calls
  VFastConstant fValue;       // constants other than texts
  uint32_t fParamOffset = 0;  // parameters: the cell's offset from the frame's cell 0
  // A variable's record as last found, good while its table keeps this shape (shapes are
  // never the same for two tables).
  uint64_t fShape = 0;
  AttributedValue* fRecord = nullptr;
};

static_assert(sizeof(VFastOperand) == 64, "an operand within a cache line");

// A number (or a comparison's result) held in registers while a compiled expression of
// numbers runs: a cell's kind and the first 8 bytes of its payload, bit for bit as the
// cell holds them. Setting a value writes only the bytes the cell's own setter writes (4
// for an integer, 1 for a boolean), so that the payload stays what the cell's would be.
// Left unset when made (a stack of them is made for every numeric line).
struct VFastNumber {
  uint8_t fKind;
  uint64_t fBits;

  Real GetReal() const { return std::bit_cast<Real>(fBits); }
  sLONG GetLong() const { return sLONG(uint32_t(fBits)); }
  sLONG8 GetLong8() const { return sLONG8(fBits); }
  void SetReal(Real v) {
    fKind = kCV_Real;
    fBits = std::bit_cast<uint64_t>(v);
  }
  void SetLong(sLONG v) {
    fKind = kCV_Long;
    fBits = (fBits & ~uint64_t(0xFFFFFFFF)) | uint32_t(v);
  }
  void SetLong8(sLONG8 v) {
    fKind = kCV_Long8;
    fBits = uint64_t(v);
  }
  [[gnu::always_inline]] void SetBool(bool v) {
    fKind = kCV_Boolean;
    fBits = (fBits & ~uint64_t(0xFF)) | (v ? 1u : 0u);
  }
};
static_assert(std::endian::native == std::endian::little, "a cell's payload is read as a little-endian word");

// A numeric line's expression flattened in reading order, groups opened and closed on a
// small stack instead of by recursion.
struct VFastNumberStep {
  enum Action : uint8_t { kConstant, kVariable, kParameter, kOpen, kClose };
  uint8_t fAction = kConstant;
  uint8_t fOp = 3;          // kClose: the group's operator and minus
  bool fNegate = false;
  bool fFirst = false;      // its expression's first operand: the value so far
  sLONG fOperand = 0;       // constants, variables, parameters: the operand
};

struct VFastExpr {
  sLONG fFirst = 0;   // operands fFirst .. fFirst + fCount - 1
  sLONG fCount = 0;
  // One or two operands, each a number constant, a variable or a parameter read in place
  // (0 otherwise): the commonest expressions (a value, a comparison, a step), taken in
  // registers first.
  uint8_t fSimple = 0;
  bool fParameterFirst = false;   // a simple expression's first operand is a parameter
  bool fConstantSecond = false;   // and its second one, if any, a number constant
};

// What a call of a compiled line keeps of its callee's tiny form (VMethodPlan::Tiny) once
// found: good while the thread's plans are the same (VMethodPlan::Generation), the callee's
// code keeps its edit count and the run its text mode.
struct VTinyCallee {
  const VQ7Tokens* fCode = nullptr;
  VMethodPlan* fPlan = nullptr;
  const VStep* fSteps = nullptr;
  uint64_t fGeneration = 0;  // 0: nothing kept
  sLONG fFirst = 0;
  sLONG fParams = 0;
  uint32_t fEdits = 0;
  bool fUnicode = false;
};

struct VFastLine {
  enum Form : uint8_t { kNone, kExpression, kAssignVariable, kAssignParameter };
  int8_t fState = -1;                // -1 not compiled yet, 0 not compilable, 1 compiled
  FormulaHandle fFormula = nullptr;  // the block it was compiled from
  int fLength = 0;
  Form fForm = kNone;
  bool fUsesText = false;            // has text constants (run only in Unicode mode)
  bool fHasCall = false;             // has project method calls
  bool fAppend = false;              // target := target + operand: appended in place when texts
  // Made only of number constants, variables, parameters and groups: worth trying in
  // registers first (_FastNumbers), from fNumberSteps.
  bool fNumeric = false;
  bool fNumericAssign = false;       // and a plain variable target
  bool fSimpleParameter = false;     // a parameter target and a simple value (VFastExpr::fSimple)
  // A parameter target and a value of calls and number constants, variables and parameters
  // (no group, no text, the first operand not negated).
  bool fCallsOfNumbers = false;
  static constexpr int kNumberStackSize = 40;  // more nested groups than this: not numeric
  // The scope of all the numeric steps' variables when they have one (-1 otherwise, or
  // none), and the table and shape in which the last complete run found them all.
  // Cleared as soon as a run reads from another table, so that no operand's record kept
  // for another table is taken. The target's record, when it is in that table too.
  int8_t fNumberScope = -1;
  VQ7Variables* fBoundTable = nullptr;
  uint64_t fBoundShape = 0;
  AttributedValue* fBoundTarget = nullptr;
  // Assignment target.
  uint8_t fScope = 0;
  sLONG fName = -1;
  sLONG fParam = 0;
  sLONG fIndex = -1;                 // the element index's expression, or -1
  uint64_t fShape = 0;
  AttributedValue* fRecord = nullptr;
  sLONG fRoot = -1;                  // the value's (or condition's) expression
  std::vector<VFastExpr> fExprs;
  std::vector<VFastOperand> fOperands;
  std::vector<vkit::VString> fTexts;
  std::vector<VMethodCallSite> fCallSites;  // by the call's name index in fTexts
  std::vector<VTinyCallee> fTinyCallees;    // the same
  std::vector<uint8_t> fNames;       // token names, each a length byte and its bytes
  std::vector<VFastNumberStep> fNumberSteps;

  const uint8_t* Name(sLONG offset) const { return fNames.data() + offset; }

  // Compiles the line; false (state 0) when it has a part the compiled form leaves to the
  // walker.
  bool Compile(FormulaHandle formula, bool statement);
};

}  // namespace q7
