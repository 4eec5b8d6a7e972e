#include "language/code/parsetree/VQ7ParseRun.h"

#include "language/code/parsetree/Q7Grammar.hpp"

namespace q7 {

VQ7ParseTreeNode* RunParse(VQ7ParserConfig& config) {
  int result = yyparse(&config);
  VQ7ParseTreeNode* root = config.fRoot;
  config.fRoot = nullptr;
  if (result != 0) {
    // A start rule may have been reduced before the error was found.
    delete root;
    return nullptr;
  }
  return root;
}

}  // namespace q7
