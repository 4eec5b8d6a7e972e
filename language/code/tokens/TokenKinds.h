// The token kinds of token formulas, the operator codes of operation tokens and the
// flags of the flags byte.
#pragma once

#include <cstdint>

namespace q7 {

enum TokenKind : uint8_t {
  operation = 0,
  fonction = 1,
  constante = 2,
  xcritere = 3,
  pareng = 4,
  parend = 5,
  virgule = 6,
  assigne = 7,
  plusrien = 8,
  variab = 9,
  ordre = 10,
  xproc = 11,
  spec1 = 12,
  parametre = 13,
  tantque = 14,
  fintant = 15,
  si = 16,
  sinon = 17,
  finsi = 18,
  caseof = 19,
  deuxpoint = 20,
  endcase = 21,
  externq7 = 22,
  comment = 23,
  leftbracket = 24,
  rightbracket = 25,
  localvar = 26,
  errchar = 27,
  pointeur = 28,
  pour = 29,
  finpour = 30,
  repeter = 31,
  jusqua = 32,
  leftstring = 33,
  rightstring = 34,
  globglobvar = 35,
  xconstant = 36,
  beginSQL = 37,
  endSQL = 38,
  codeSQL = 39,
  unused = 40,
  tokenMember = 41,
  tokenVariable = 42,
  tokenLeftSubscript = 43,
  tokenRightSubscript = 44,
  lastTokenConst = 51,
};

// Bit of the flags byte: the source line was continued with a backslash after this token.
constexpr uint8_t kTokenFlagContinued = 2;

// Operator codes (byte 2 of an operation token).
enum OperatorCode : uint8_t {
  kOpPlus = 0, kOpMinus, kOpDivide, kOpTimes, kOpLess, kOpGreater, kOpEqual, kOpNotEqual,
  kOpAnd, kOpOr, kOpPower, kOpLessEqual, kOpGreaterEqual, kOpPlusMinus, kOpStarPlus,
  kOpStarSlash, kOpIntDivide, kOpModulo, kOpBitOr, kOpBitNot, kOpShiftRight, kOpShiftLeft,
  kOpBitSet, kOpBitClear, kOpBitTest,
  kLastOperatorCode = kOpBitTest,
};

// Keyword kinds: the control-flow keywords whose texts come from the catalogue.
constexpr bool IsKeywordKind(uint8_t kind) {
  return (kind >= tantque && kind <= endcase) || (kind >= pour && kind <= jusqua);
}

// The name of a token kind ("operation", ... "tokenRightSubscript", "lastTokenConst"); an
// empty text for 45 to 50 and above 51.
const char* tokenTypeName(uint8_t kind);

}  // namespace q7
