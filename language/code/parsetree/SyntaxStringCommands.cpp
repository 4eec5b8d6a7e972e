// The two syntax commands over a line of text, kept apart: they need the text lexer.
#include "language/code/parsetree/SyntaxToolCommands.h"
#include "language/code/parsetree/VQ7Parser.h"

namespace q7 {

bool do_ParseString(const VQ7Database* database, const vkit::VString& text) {
  VQ7Parser parser(database, false);
  VQ7ParseTreeNode* tree = parser.Parse(text);
  if (!tree) return false;
  VQ7ParseTreeNode::RecursiveClean(tree);
  return true;
}

void do_TransformString(const VQ7Database* database, const vkit::VString& text, vkit::VString& outText) {
  outText.Clear();
  VQ7Parser parser(database, false);
  TransformTreeToText(parser.Parse(text), outText);
}

}  // namespace q7
