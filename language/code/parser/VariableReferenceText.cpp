#include "language/code/parser/VariableReferenceText.h"

#include <cmath>

#include "language/code/parser/MethodText.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

// One subscript "{" constant "}" at *position; false for anything else.
bool ReadSubscript(FormulaHandle formula, short* position, sLONG* out) {
  champoper token;
  getchamp(formula, &token, position);
  if (token.GetKind() != leftbracket) return false;
  getchamp(formula, &token, position);
  if (token.GetKind() != constante || token.GetSubtype() != kCV_Real) return false;
  Real value = token.Get<Real>(4);
  if (!std::isfinite(value) || std::fabs(value) > 2147483647.0) return false;
  *out = sLONG(std::trunc(value));
  getchamp(formula, &token, position);
  return token.GetKind() == rightbracket;
}

// Nothing, or one or two subscripts, up to the end of the formula.
bool ReadSubscripts(FormulaHandle formula, short position, sLONG* row, sLONG* column) {
  *row = *column = -1;
  short length = short(GetReadableTokenLength(formula));
  if (position >= length) return true;
  bool ok = ReadSubscript(formula, &position, row) &&
            (position >= length || (ReadSubscript(formula, &position, column) && position >= length));
  if (!ok) *row = *column = -1;
  return ok;
}

}  // namespace

sWORD ReadVariableReference(const vkit::VString& text, VariableReferenceText& out) {
  out = VariableReferenceText();
  vkit::VRefPtr<VQ7Tokens> code =
      vkit::AdoptRef(CreateTokensFromText(GetCodeSymbols(), nullptr, false, nullptr, text));
  if (!code) return -108;
  FormulaHandle formula = code->GetCount() > 0 ? code->GetLine(1) : nullptr;
  if (!formula) return 0;
  champoper token;
  short position = 0;
  getchamp(formula, &token, &position);
  switch (token.GetKind()) {
    case plusrien: return 0;
    case variab: out.fScope = 1; break;
    case localvar: out.fScope = 0; break;
    case globglobvar: out.fScope = 2; break;
    default: return 77;
  }
  if (!ReadSubscripts(formula, position, &out.fIndex1, &out.fIndex2)) return 77;
  const uint8_t* name = token.StringAt(2);
  std::memcpy(out.fName, name, size_t(name[0]) + 1);
  return 0;
}

}  // namespace q7
