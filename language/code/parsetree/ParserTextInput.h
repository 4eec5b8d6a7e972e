// Source text into token lines, the one service the parse-tree layer asks of the text
// lexer and line parser: the text (one or more lines) becomes the lines of `out`, with
// the object syntax enabled and invisible methods included. False when the text
// cannot be tokenized at all (text the lexer cannot read still gives error tokens).
// Defined by the line parser's side (language/code/parser).
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;
class VQ7Tokens;

bool TokenizeMethodText(const vkit::VString& text, VQ7Tokens& out);

}  // namespace q7
