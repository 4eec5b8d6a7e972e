// Walks a parse tree in pre-order (a node, then its children left to right) without
// recursion, handing each node to a visitor.
#pragma once

#include <vector>

#include "language/code/parsetree/VQ7ParseTreeNode.h"

namespace q7 {

class VTreeTraversal {
 public:
  template <class Visitor>
  static void PreOrder(const VQ7ParseTreeNode* root, Visitor& visitor) {
    std::vector<const VQ7ParseTreeNode*> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
      const VQ7ParseTreeNode* node = pending.back();
      pending.pop_back();
      visitor(node);
      for (size_t i = node->GetChildCount(); i-- > 0;)
        if (node->GetChild(i)) pending.push_back(node->GetChild(i));
    }
  }
};

// Notes whether a tree holds an assignment and whether it holds object syntax (a
// member access, a subscript or a For each header).
class GetAssignAndTransformFunctor : public vkit::VObject {
 public:
  void operator()(const VQ7ParseTreeNode* node) {
    switch (node->GetKind()) {
      case assigne: fAssignmentSeen = true; break;
      case tokenMember:
      case tokenLeftSubscript:
      case kNodeForEach: fObjectSyntaxSeen = true; break;
      default: break;
    }
  }
  bool fAssignmentSeen = false;
  bool fObjectSyntaxSeen = false;
};

}  // namespace q7
