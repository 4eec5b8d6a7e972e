// Runs the grammar over a configuration: the tree of an accepted parse, else null with
// whatever the parse left freed.
#pragma once

#include "language/code/parsetree/VQ7ParserConfig.h"

namespace q7 {

VQ7ParseTreeNode* RunParse(VQ7ParserConfig& config);

}  // namespace q7
