// What a formula error reads of the failing formula: its tokens one after the other, each
// as its source text. The token layer implements it over a token formula and the table
// the formula is read in.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class IFormulaTokenTexts {
 public:
  virtual ~IFormulaTokenTexts() = default;
  // The token at ioOffset (a byte offset into the token stream): its source text, and
  // whether it ends the formula; ioOffset moves past it. False when no token can be read.
  virtual bool NextToken(vkit::sLONG& ioOffset, vkit::VString& outText, bool& outIsEnd) = 0;
};

// Rebuilds the formula's text; the token in which position (a byte offset, -1 for none)
// lies is the error range [begin, end) in that text, -1 to -1 when none.
void BuildFormulaErrorText(IFormulaTokenTexts& tokens, vkit::sLONG position, vkit::VString& outText,
                           vkit::sLONG& outBegin, vkit::sLONG& outEnd);

}  // namespace q7
