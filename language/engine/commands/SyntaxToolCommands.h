// The language's handlers of the private syntax tooling commands (1490, 1492, 1493,
// 1494, 1499; see language/code/parsetree/SyntaxToolCommands.h): each reads its text
// argument, works on the database of the calling frame and answers a Boolean or a text.
// None sets OK or raises a language error.
#pragma once

#include "language/engine/context/RuntimeLink.h"

namespace q7 {

class VQ7Database;

// The method code database behind the context's root database, or null.
const VQ7Database* GetFrameCodeDatabase(const runtimeq7Link* link);

void do_ParseString(runtimeq7Link* link);            // B <== _Q7_SYNTAX_PARSE_STRING : 0 : a
void do_TransformString(runtimeq7Link* link);        // a <== _Q7_SYNTAX_PREPROCESS_STRING : 0 : a
void do_SyntaxParseAll(runtimeq7Link* link);         // B <== _Q7_SYNTAX_PARSE_ALL : 0
void do_SyntaxParseMethod(runtimeq7Link* link);      // B <== _Q7_SYNTAX_PARSE_METHOD : 0 : a
void do_SyntaxTransformMethod(runtimeq7Link* link);  // B <== _Q7_SYNTAX_PREPROCESS_METHOD : 0 : a

}  // namespace q7
