// A node of a parse tree: a copy of the token it stands for, a statement-end flag and
// the children it owns. Nodes the parser or a rewrite makes itself hold a token whose
// bytes are all zero but the kind (and, for a command node, the command number).
#pragma once

#include <cstring>
#include <vector>

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/kernel/VObject.h"

namespace q7 {

// Kinds of nodes that no stored token has: an object call and a statement sequence.
constexpr uint8_t kNodeObjectCall = 45;
constexpr uint8_t kNodeForEach = 46;
constexpr uint8_t kNodeEndForEach = 47;
constexpr uint8_t kNodeSequence = 48;

class VQ7ParseTreeNode : public vkit::VObject {
 public:
  // A node of that kind, every other byte zero.
  explicit VQ7ParseTreeNode(uint8_t kind) {
    std::memset(fToken.fBytes, 0, sizeof fToken.fBytes);
    fToken.SetKind(kind);
  }
  explicit VQ7ParseTreeNode(const champoper& token) : fToken(token) {}
  VQ7ParseTreeNode(const VQ7ParseTreeNode&) = delete;
  VQ7ParseTreeNode& operator=(const VQ7ParseTreeNode&) = delete;
  // Frees the subtree without recursion, so that a deep tree cannot exhaust the stack.
  ~VQ7ParseTreeNode() override;

  // Frees the node and its subtree (the node must not be null).
  static void RecursiveClean(VQ7ParseTreeNode* node) { delete node; }

  uint8_t GetKind() const { return fToken.GetKind(); }
  void SetKind(uint8_t kind) { fToken.SetKind(kind); }
  // The command number of a command node (payload bytes 2 and 3).
  sWORD GetCommand() const { return fToken.Get<sWORD>(2); }
  // A command node numbered `command` (kind fonction, flags 0, other bytes zero).
  void MakeCommand(sWORD command);

  bool IsStatementEnd() const { return fStatementEnd != 0; }
  void SetStatementEnd(bool end) { fStatementEnd = end ? 1 : 0; }

  // A member access node (kind tokenMember, no name, [operand, member]) as opposed to a
  // member leaf. Told apart by the children, not by the name's length: a stored member
  // token may have an empty name.
  bool IsMemberAccess() const { return GetKind() == tokenMember && !fChildren.empty(); }

  size_t GetChildCount() const { return fChildren.size(); }
  VQ7ParseTreeNode* GetChild(size_t i) const { return fChildren[i]; }
  // Takes ownership; null children are not appended.
  void AppendChild(VQ7ParseTreeNode* child) {
    if (child) fChildren.push_back(child);
  }

  champoper fToken;
  uint8_t fStatementEnd = 0;
  std::vector<VQ7ParseTreeNode*> fChildren;
};

// The tree builders of the grammar's actions: each appends to the node's children.
VQ7ParseTreeNode* Binary(VQ7ParseTreeNode* node, VQ7ParseTreeNode* left, VQ7ParseTreeNode* right);
VQ7ParseTreeNode* Unary(VQ7ParseTreeNode* node, VQ7ParseTreeNode* child);
VQ7ParseTreeNode* ListConcat(VQ7ParseTreeNode* list, VQ7ParseTreeNode* child);
VQ7ParseTreeNode* Control(VQ7ParseTreeNode* node, int count, ...);
// The operator form of Not becomes a call of command 34 with one argument.
VQ7ParseTreeNode* UnaryNot(VQ7ParseTreeNode* node, VQ7ParseTreeNode* operand);
// The Repeat node takes the Until condition from the trailer node, which is freed.
VQ7ParseTreeNode* ManageRepeterConditionOwnership(VQ7ParseTreeNode* repeatNode, VQ7ParseTreeNode* trailerNode);

}  // namespace q7
