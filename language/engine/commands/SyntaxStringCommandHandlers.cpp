// The handlers of the two syntax commands over a line of text, kept apart: they need the
// text lexer.
#include "language/code/parsetree/SyntaxToolCommands.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/commands/SyntaxToolCommands.h"

namespace q7 {

void do_ParseString(runtimeq7Link* link) {
  returnBool(link, do_ParseString(GetFrameCodeDatabase(link), GetStringParamOrEmpty(link, 1)));
}

void do_TransformString(runtimeq7Link* link) {
  vkit::VString text;
  do_TransformString(GetFrameCodeDatabase(link), GetStringParamOrEmpty(link, 1), text);
  returnString(link, text);
}

}  // namespace q7
