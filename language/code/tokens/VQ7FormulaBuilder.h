// Builds token formulas by appending tokens one by one, then makes the formula block.
// The builder keeps its bytes: Create may be called again for an equal formula.
#pragma once

#include "language/code/tokens/TokenFormula.h"
#include "language/code/tokens/VariableReference.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/streams/VMemoryBuffer.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7FormulaBuilder : public vkit::VObject {
 public:
  VQ7FormulaBuilder() = default;

  // Appends the token in its stored form (a real constant's value back to 10 bytes). A
  // kind or constant subtype without a size appends nothing and succeeds. False only when
  // the buffer cannot grow.
  bool Put(const champoper& token);
  bool PutOperation(uint8_t op);
  // Only the 2-byte kinds (brackets, separators, keywords ...); false for any other.
  bool PutKeyword(uint8_t kind);
  bool PutCommand(sWORD command);
  bool PutParameter(sWORD parameter);
  bool PutField(sWORD table, sWORD field);
  bool PutConstant(double value);
  // A text constant of at most 255 UTF-8 bytes, cut on a character boundary.
  bool PutConstant(const vkit::VString& text);
  // Text kinds as text, numbers as reals, dates and times as such; false for others.
  bool PutConstant(const champvar& value);
  bool PutComment(const vkit::VString& text);
  bool PutMember(const vkit::VString& name);
  // The variable by scope, then its element indexes in braces.
  bool PutVariable(const vardef& variable);
  // The whole token area of a formula (null appends nothing).
  bool PutFormula(FormulaHandle formula);

  // A new formula of max(32, 16 + byte count) bytes; null when memory is short or the
  // tokens exceed what a header can describe.
  FormulaHandle Create() const;
  void Clear() { fBuffer.SetEmpty(); }
  vkit::VSize GetByteCount() const { return fBuffer.GetDataSize(); }

 private:
  bool _PutStringToken(uint8_t kind, int offset, const vkit::VString& text);

  vkit::VMemoryBuffer<> fBuffer;
};

}  // namespace q7
