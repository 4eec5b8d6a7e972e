#include "language/engine/commands/SyntaxToolCommands.h"

#include "app/processes/IQ7Database.h"
#include "database/VQ7Database.h"
#include "language/code/parsetree/SyntaxToolCommands.h"
#include "language/engine/commands/SyntaxToolResults.h"
#include "language/engine/context/VDBLanguageContext.h"

namespace q7 {

const VQ7Database* GetFrameCodeDatabase(const runtimeq7Link* link) {
  VDBLanguageContext* context = link->fContext;
  if (!context && link->fFrame) context = link->fFrame->fContext;
  return context ? dynamic_cast<const VQ7Database*>(context->GetRootDatabase()) : nullptr;
}

void do_SyntaxParseAll(runtimeq7Link* link) { ReturnSyntaxBool(link, do_SyntaxParseAll(GetFrameCodeDatabase(link))); }

void do_SyntaxParseMethod(runtimeq7Link* link) {
  ReturnSyntaxBool(link, do_SyntaxParseMethod(GetFrameCodeDatabase(link), GetSyntaxTextArgument(link)));
}

void do_SyntaxTransformMethod(runtimeq7Link* link) {
  ReturnSyntaxBool(link, do_SyntaxTransformMethod(GetFrameCodeDatabase(link), GetSyntaxTextArgument(link)));
}

}  // namespace q7
