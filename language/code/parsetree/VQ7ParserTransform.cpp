// The line-by-line object syntax rewrite of method code handed to the compiler.
#include "language/code/parsetree/VQ7ObjectSyntaxToCommandsTransform.h"
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/tokens/VQ7TokenIterator.h"
#include "language/code/tokens/VQ7Tokens.h"

namespace q7 {

namespace {

// Whether the line holds object syntax: a member or subscript token.
bool _HasObjectSyntax(FormulaHandle line) {
  for (VQ7TokenIterator it(line); it.IsValid(); ++it) {
    switch (it.GetToken().GetKind()) {
      case tokenMember:
      case tokenLeftSubscript:
      case tokenRightSubscript:
      case kNodeForEach: return true;
      default: break;
    }
  }
  return false;
}

}  // namespace

void VQ7Parser::TransformMethodTokens(int methodNumber, const VQ7Database* database, VQ7Tokens* code,
                                      IQ7SyntaxErrorReport* errors) {
  if (!code || code->GetCount() == 0) return;
  VQ7Parser parser(database, false);
  VQ7ObjectSyntaxToCommandsTransform rewrite;
  for (sLONG line = 1; line <= code->GetCount(); ++line) {
    if (!_HasObjectSyntax(code->GetLine(line))) continue;
    VQ7ParseTreeNode* tree = parser.Parse(code->GetLine(line));
    FormulaHandle rewritten = nullptr;
    if (tree) {
      rewrite.fLineNumber = line;
      rewrite.fMethodNumber = methodNumber;
      // A tree the rewrite cannot express, or one too long to write back, keeps its
      // line and is reported as a line that does not parse.
      if (rewrite(&tree) && tree) rewritten = CreateFirstCalcHandle(tree);
      if (tree) VQ7ParseTreeNode::RecursiveClean(tree);
    }
    if (rewritten) {
      code->SetLine(line, rewritten);
    } else if (errors) {
      errors->AddInvalidSyntax(methodNumber, line);
    }
  }
}

}  // namespace q7
