#include "language/code/parsetree/VQ7ParseTreeNode.h"

#include <cstdarg>

namespace q7 {

namespace {
constexpr sWORD kCommandNot = 34;
}

VQ7ParseTreeNode::~VQ7ParseTreeNode() {
  // Detach the whole subtree into a work list, so that freeing never recurses.
  std::vector<VQ7ParseTreeNode*> pending;
  pending.swap(fChildren);
  while (!pending.empty()) {
    VQ7ParseTreeNode* node = pending.back();
    pending.pop_back();
    if (!node) continue;
    pending.insert(pending.end(), node->fChildren.begin(), node->fChildren.end());
    node->fChildren.clear();
    delete node;
  }
}

void VQ7ParseTreeNode::MakeCommand(sWORD command) {
  std::memset(fToken.fBytes, 0, sizeof fToken.fBytes);
  fToken.SetKind(fonction);
  fToken.Set<sWORD>(2, command);
}

VQ7ParseTreeNode* Binary(VQ7ParseTreeNode* node, VQ7ParseTreeNode* left, VQ7ParseTreeNode* right) {
  node->AppendChild(left);
  node->AppendChild(right);
  return node;
}

VQ7ParseTreeNode* Unary(VQ7ParseTreeNode* node, VQ7ParseTreeNode* child) {
  node->AppendChild(child);
  return node;
}

VQ7ParseTreeNode* ListConcat(VQ7ParseTreeNode* list, VQ7ParseTreeNode* child) { return Unary(list, child); }

VQ7ParseTreeNode* Control(VQ7ParseTreeNode* node, int count, ...) {
  va_list args;
  va_start(args, count);
  for (int i = 0; i < count; ++i) node->AppendChild(va_arg(args, VQ7ParseTreeNode*));
  va_end(args);
  return node;
}

VQ7ParseTreeNode* UnaryNot(VQ7ParseTreeNode* node, VQ7ParseTreeNode* operand) {
  node->fToken.SetKind(fonction);
  node->fToken.Set<sWORD>(2, kCommandNot);
  VQ7ParseTreeNode* list = new VQ7ParseTreeNode(lastTokenConst);
  list->AppendChild(operand);
  node->AppendChild(list);
  return node;
}

VQ7ParseTreeNode* ManageRepeterConditionOwnership(VQ7ParseTreeNode* repeatNode, VQ7ParseTreeNode* trailerNode) {
  if (trailerNode) {
    if (!trailerNode->fChildren.empty()) repeatNode->AppendChild(trailerNode->fChildren.front());
    trailerNode->fChildren.clear();
    delete trailerNode;
  }
  return repeatNode;
}

}  // namespace q7
