// The text entry of the parser facade, kept apart: it needs the text lexer.
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/parsetree/VQ7ParserConfig.h"
#include "language/code/parsetree/VQ7ParseRun.h"

namespace q7 {

VQ7ParseTreeNode* VQ7Parser::Parse(const vkit::VString& text) const {
  VQ7ParserConfig config(text, fDatabase, kStartLine);
  return RunParse(config);
}

}  // namespace q7
