// The handlers of the two syntax commands over a line of text, kept apart: they need the
// text lexer.
#include "language/code/parsetree/SyntaxToolCommands.h"
#include "language/engine/commands/SyntaxToolCommands.h"
#include "language/engine/commands/SyntaxToolResults.h"

namespace q7 {

void do_ParseString(runtimeq7Link* link) {
  ReturnSyntaxBool(link, do_ParseString(GetFrameCodeDatabase(link), GetSyntaxTextArgument(link)));
}

void do_TransformString(runtimeq7Link* link) {
  vkit::VString text;
  do_TransformString(GetFrameCodeDatabase(link), GetSyntaxTextArgument(link), text);
  ReturnSyntaxText(link, text);
}

}  // namespace q7
