#include "language/engine/commands/SyntaxToolCommands.h"

#include "app/processes/IQ7Database.h"
#include "database/VQ7Database.h"
#include "language/code/parsetree/SyntaxToolCommands.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/interpreter/Interpreter.h"

namespace q7 {

const VQ7Database* GetFrameCodeDatabase(const runtimeq7Link* link) {
  VDBLanguageContext* context = link->fContext;
  if (!context && link->fFrame) context = link->fFrame->fContext;
  return context ? dynamic_cast<const VQ7Database*>(context->GetRootDatabase()) : nullptr;
}

void do_SyntaxParseAll(runtimeq7Link* link) { returnBool(link, do_SyntaxParseAll(GetFrameCodeDatabase(link))); }

void do_SyntaxParseMethod(runtimeq7Link* link) {
  returnBool(link, do_SyntaxParseMethod(GetFrameCodeDatabase(link), GetStringParamOrEmpty(link, 1)));
}

void do_SyntaxTransformMethod(runtimeq7Link* link) {
  returnBool(link, do_SyntaxTransformMethod(GetFrameCodeDatabase(link), GetStringParamOrEmpty(link, 1)));
}

}  // namespace q7
