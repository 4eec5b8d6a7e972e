// A rewrite of a parse tree in place; the root may be replaced.
#pragma once

namespace q7 {

class VQ7ParseTreeNode;

class IQ7SyntacticTransform {
 public:
  virtual ~IQ7SyntacticTransform() = default;
  // False when the tree holds something the rewrite cannot express.
  virtual bool operator()(VQ7ParseTreeNode** root) = 0;
};

// Where the line-by-line rewrite reports a line it cannot rewrite (the compiler turns
// each report into an "InvalidSyntax" error of that method line).
class IQ7SyntaxErrorReport {
 public:
  virtual ~IQ7SyntaxErrorReport() = default;
  virtual void AddInvalidSyntax(int methodNumber, int lineNumber) = 0;
};

}  // namespace q7
