// The binary operators of the language: one function computes left (operator) right on
// two value cells, deciding the result kind from the operand kinds. Formulas apply them
// strictly left to right, without precedence.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace vkit {
class VCollator;
}

namespace q7 {

class ILanguageContext;
class VDBLanguageContext;

// What an operation needs of the running context, gathered once per run so that scalar
// operations read nothing else.
struct VOperatorEnvironment {
  Real fEpsilon = 1e-6;                      // tolerance of real comparisons
  bool fUnicode = true;                      // the database's text mode
  const vkit::VCollator* fCollator = nullptr;  // text comparisons (none: binary order)
  ILanguageContext* fContext = nullptr;      // pointer comparisons
};

// The environment of a language context (its root's text mode and collator).
VOperatorEnvironment MakeOperatorEnvironment(VDBLanguageContext* context, Real epsilon = 1e-6);

// Error numbers of the operators.
enum : sWORD {
  kOperBooleanRefused = 11,
  kOperNumericRefused = 12,
  kOperTextRefused = 13,
  kOperDateRefused = 14,
  kOperKindsRefused = 15,
  kOperPictureRefused = 70,
  kOperMemoryFull = -108,
};

// result := left op right; 0 or an error number, the result undefined on error. With
// negate, a numeric right operand is negated in place first (unary minus). An undefined
// left operand with operator 3 copies the right one: how an expression starts.
sWORD do_oper(champvar* left, champvar* right, uint8_t op, champvar* result, bool negate,
              const VOperatorEnvironment& env);
sWORD do_oper(champvar* left, champvar* right, uint8_t op, champvar* result, bool negate,
              VDBLanguageContext* context);

// Text repetition: a legacy text (at most 32000 bytes) and a Unicode text (at most
// 2147483647 units); the count is lowered to fit.
void do_oper_mulquelq(champvar* result, sLONG count, const uint8_t* bytes, sLONG length);
void do_oper_mulunicode(champvar* result, sLONG count, const uint16_t* chars, size_t length);

}  // namespace q7
