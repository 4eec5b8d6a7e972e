// The operator tables by operand family, shared by the files of the operators. Each
// returns 0 or an error number and writes the result cell only on success.
#pragma once

#include "language/code/tokens/TokenKinds.h"
#include "language/engine/operators/Operators.h"

namespace q7 {

inline void SetBooleanCV(champvar& cv, bool v) {
  cv.fKind = kCV_Boolean;
  cv.fFlag = 0;
  cv.SetBool(v);
}
inline void SetRealCV(champvar& cv, Real v) {
  cv.fKind = kCV_Real;
  cv.fFlag = 0;
  cv.SetReal(v);
}
inline void SetLongCV(champvar& cv, sLONG v) {
  cv.fKind = kCV_Long;
  cv.fFlag = 0;
  cv.SetLong(v);
}
inline bool IsTextOperandKind(uint8_t kind) { return kind == kCV_Text || kind == kCV_StrFix || kind == kCV_Unicode; }

// Two texts.
sWORD OperTexts(champvar& left, champvar& right, uint8_t op, champvar& result, const VOperatorEnvironment& env);
// A text and a real, in either order (repetition).
sWORD OperTextRepeat(const champvar& text, Real count, uint8_t op, champvar& result, const VOperatorEnvironment& env);
// Two pictures; a picture and a real in either order; a picture and a text.
sWORD OperPictures(const champvar& left, const champvar& right, uint8_t op, champvar& result);
sWORD OperPictureNumber(const champvar& picture, Real n, uint8_t op, champvar& result);
sWORD OperPictureText(const champvar& picture, const champvar& text, uint8_t op, champvar& result,
                      const VOperatorEnvironment& env);
// True when word is found as a whole word of text, compared as the collator's like
// comparison.
bool FindWordInText(const vkit::VString& text, const vkit::VString& word, const VOperatorEnvironment& env);

}  // namespace q7
