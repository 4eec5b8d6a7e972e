#include "language/code/tokens/TokenKinds.h"

namespace q7 {

const char* tokenTypeName(uint8_t kind) {
  static const char* const kNames[] = {
      "operation", "fonction", "constante", "xcritere", "pareng", "parend", "virgule",
      "assigne", "plusrien", "variab", "ordre", "xproc", "spec1", "parametre", "tantque",
      "fintant", "si", "sinon", "finsi", "caseof", "deuxpoint", "endcase", "externq7",
      "comment", "leftbracket", "rightbracket", "localvar", "errchar", "pointeur", "pour",
      "finpour", "repeter", "jusqua", "leftstring", "rightstring", "globglobvar",
      "xconstant", "beginSQL", "endSQL", "codeSQL", "unused", "tokenMember",
      "tokenVariable", "tokenLeftSubscript", "tokenRightSubscript"};
  static_assert(sizeof(kNames) / sizeof(kNames[0]) == tokenRightSubscript + 1);
  if (kind <= tokenRightSubscript) return kNames[kind];
  return kind == lastTokenConst ? "lastTokenConst" : "";
}

}  // namespace q7
