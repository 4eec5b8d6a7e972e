#include "language/code/parsetree/VQ7ObjectSyntaxToCommandsTransform.h"

#include <string>
#include <vector>

#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/parsetree/VTreeTraversal.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/TokenStrings.h"

namespace q7 {

namespace {

bool _IsAccessOrSubscript(const VQ7ParseTreeNode* node) {
  return node && (node->GetKind() == tokenMember || node->GetKind() == tokenLeftSubscript);
}

// The argument list of a command node, or null.
VQ7ParseTreeNode* _ArgumentList(const VQ7ParseTreeNode* node) {
  if (node->GetChildCount() != 1 || node->GetChild(0)->GetKind() != lastTokenConst) return nullptr;
  return node->GetChild(0);
}

// Empties a node's children into `out` without freeing them.
std::vector<VQ7ParseTreeNode*> _TakeChildren(VQ7ParseTreeNode* node) {
  std::vector<VQ7ParseTreeNode*> out;
  out.swap(node->fChildren);
  return out;
}

// When n is the target of an assignment, the assigned value: rewritten first, then taken
// out of the assignment, whose slot is left empty.
VQ7ParseTreeNode** _AssignedValue(VQ7ObjectSyntaxToCommandsTransform& rewrite, VQ7ParseTreeNode* n,
                                  VQ7ParseTreeNode* parent) {
  if (!parent || parent->GetKind() != assigne || parent->GetChildCount() != 2 || parent->GetChild(1) == n)
    return nullptr;
  VQ7ParseTreeNode*& value = parent->fChildren[1];
  if (value) rewrite.transform(value, parent, false);
  return &value;
}

}  // namespace

VQ7ParseTreeNode* VQ7ObjectSyntaxToCommandsTransform::NewTextConstant(const vkit::VString& text) {
  VQ7ParseTreeNode* node = new VQ7ParseTreeNode(constante);
  node->fToken.fBytes[2] = kCV_String;
  VStringToTokenString(text, node->fToken.StringAt(4), 256);
  return node;
}

bool VQ7ObjectSyntaxToCommandsTransform::operator()(VQ7ParseTreeNode** root) {
  fUnsupported = false;
  if (root && *root) total_transform(root, nullptr, 0, true);
  return !fUnsupported;
}

void VQ7ObjectSyntaxToCommandsTransform::total_transform(VQ7ParseTreeNode** node, VQ7ParseTreeNode* parent,
                                                         int index, bool top) {
  VQ7ParseTreeNode* n = *node;
  if (!n) return;
  bool objectAssignment = false;
  if (n->GetKind() == assigne) {
    GetAssignAndTransformFunctor seen;
    VTreeTraversal::PreOrder(n, seen);
    objectAssignment = seen.fObjectSyntaxSeen;
  } else if (n->GetKind() == fonction &&
             (n->GetCommand() == kCommandAssert || n->GetCommand() == kCommandAssertWithMessage)) {
    const VQ7ParseTreeNode* list = _ArgumentList(n);
    if (list && list->GetChildCount() == 1) TransformAssert(n);
  }
  const uint8_t kind = n->GetKind();
  if (!objectAssignment && kind != tokenMember && kind != tokenLeftSubscript && kind != kNodeObjectCall &&
      kind != kNodeForEach) {
    for (size_t i = 0; i < n->GetChildCount(); ++i) total_transform(&n->fChildren[i], n, int(i), false);
    return;
  }
  if (!transform(*node, nullptr, top) || (*node)->GetKind() != assigne) return;
  // The assignment's target became a _Q7_OB_SET call holding the value: the call takes
  // the assignment's place, as a statement of its own.
  n = *node;
  VQ7ParseTreeNode* call = n->fChildren.empty() ? nullptr : n->fChildren[0];
  n->fChildren.clear();
  if (call) call->SetStatementEnd(n->IsStatementEnd() || parent != nullptr);
  delete n;
  *node = call;
  (void)index;
}

bool VQ7ObjectSyntaxToCommandsTransform::transform(VQ7ParseTreeNode*& node, VQ7ParseTreeNode* parent, bool top) {
  VQ7ParseTreeNode* n = node;
  if (!n) return false;
  if (n->GetKind() == kNodeObjectCall) TransformCall(n, (!parent && top) || n->IsStatementEnd());
  bool result = false;
  for (size_t i = 0; i < n->GetChildCount(); ++i)
    if (transform(n->fChildren[i], n, false)) result = true;
  if (n->GetChildCount() == 2 && !_IsAccessOrSubscript(n->GetChild(0))) {
    if (n->IsMemberAccess()) {
      VQ7ParseTreeNode** value = _AssignedValue(*this, n, parent);
      if (value) result = true;
      TransformToken(n, value);
    } else if (n->GetKind() == tokenLeftSubscript) {
      VQ7ParseTreeNode** value = _AssignedValue(*this, n, parent);
      if (value) result = true;
      TransformSubscript(n, value);
    }
  }
  if (n->GetKind() == kNodeForEach) TransformForEach(&node);
  return result;
}

void VQ7ObjectSyntaxToCommandsTransform::TransformToken(VQ7ParseTreeNode* n, VQ7ParseTreeNode** value) {
  std::vector<VQ7ParseTreeNode*> children = _TakeChildren(n);
  VQ7ParseTreeNode* operand = children[0];
  VQ7ParseTreeNode* leaf = children[1];
  const bool statementEnd = n->IsStatementEnd();
  n->MakeCommand(value ? kCommandObjectSet : kCommandObjectGet);
  n->SetStatementEnd(statementEnd);
  VQ7ParseTreeNode* list = new VQ7ParseTreeNode(lastTokenConst);
  n->AppendChild(list);
  list->AppendChild(operand);
  vkit::VString name;
  VQ7Parser::ToString(leaf, name, 1);
  list->AppendChild(NewTextConstant(name));
  delete leaf;
  if (value) {
    list->AppendChild(*value);
    *value = nullptr;
  }
}

void VQ7ObjectSyntaxToCommandsTransform::TransformSubscript(VQ7ParseTreeNode* n, VQ7ParseTreeNode** value) {
  std::vector<VQ7ParseTreeNode*> children = _TakeChildren(n);
  n->fToken.SetKind(fonction);
  n->fToken.Set<sWORD>(2, value ? kCommandObjectSet : kCommandObjectGet);
  VQ7ParseTreeNode* list = new VQ7ParseTreeNode(lastTokenConst);
  n->AppendChild(list);
  list->AppendChild(children[0]);
  list->AppendChild(children[1]);
  if (value) {
    list->AppendChild(*value);
    *value = nullptr;
  }
}

void VQ7ObjectSyntaxToCommandsTransform::TransformCall(VQ7ParseTreeNode* n, bool statement) {
  std::vector<VQ7ParseTreeNode*> children = _TakeChildren(n);
  if (children.empty()) return;
  VQ7ParseTreeNode* callee = children[0];
  VQ7ParseTreeNode* arguments = children.size() == 2 ? children[1] : nullptr;
  const bool statementEnd = n->IsStatementEnd();
  n->MakeCommand(statement ? kCommandObjectCallStatement : kCommandObjectCall);
  n->SetStatementEnd(statementEnd);
  VQ7ParseTreeNode* list = new VQ7ParseTreeNode(lastTokenConst);
  n->AppendChild(list);
  if (_IsAccessOrSubscript(callee) && callee->GetChildCount() == 2) {
    transform(callee->fChildren[0], callee, statement);
    transform(callee->fChildren[1], callee, statement);
    std::vector<VQ7ParseTreeNode*> parts = _TakeChildren(callee);
    list->AppendChild(parts[0]);
    if (callee->GetKind() == tokenMember) {
      vkit::VString name;
      TokenStringToVString(parts[1]->fToken.StringAt(2), name);
      list->AppendChild(NewTextConstant(name));
      delete parts[1];
    } else {
      list->AppendChild(parts[1]);
    }
    delete callee;
  } else {
    // A call of a call's result: no command calls a value. Keep the callee so that
    // nothing is lost, and report the tree as not rewritable.
    fUnsupported = true;
    list->AppendChild(callee);
  }
  if (arguments) {
    for (VQ7ParseTreeNode* argument : _TakeChildren(arguments)) list->AppendChild(argument);
    delete arguments;
  }
}

void VQ7ObjectSyntaxToCommandsTransform::TransformAssert(VQ7ParseTreeNode* n) {
  VQ7ParseTreeNode* list = _ArgumentList(n);
  if (!list || list->GetChildCount() != 1) return;
  std::vector<champoper> buffer;
  size_t count = 0;
  // An argument too long to write keeps the assertion without its text.
  if (!VQ7Parser::ToTokenList(list->GetChild(0), buffer, count, true)) return;
  vkit::VString text;
  for (size_t i = 0; i < count; ++i)
    if (buffer[i].GetKind() != plusrien) CTokens2Text::ChampOperToString(nullptr, buffer[i], text, 0, nullptr);
  list->AppendChild(NewTextConstant(text));
}

void VQ7ObjectSyntaxToCommandsTransform::TransformForEach(VQ7ParseTreeNode** node) {
  VQ7ParseTreeNode* header = *node;
  std::vector<VQ7ParseTreeNode*> children = _TakeChildren(header);
  if (children.size() < 2) {
    for (VQ7ParseTreeNode* child : children) header->AppendChild(child);
    return;
  }
  // In a method the block follows the header's two to four expressions.
  VQ7ParseTreeNode* block = nullptr;
  if (children.size() > 2 && children.back()->GetKind() == unused) {
    block = children.back();
    children.pop_back();
  }
  const std::string name = "_Q7_auto_iter_" + std::to_string(fMethodNumber) + std::to_string(fLineNumber);
  auto iterator = [&name] {
    VQ7ParseTreeNode* variable = new VQ7ParseTreeNode(localvar);
    VStringToTokenString(vkit::VString(name), variable->fToken.StringAt(2), 256);
    return variable;
  };
  // $iterator := 1510(collection; begin; end)
  VQ7ParseTreeNode* make = new VQ7ParseTreeNode(fonction);
  make->MakeCommand(kCommandIteratorNew);
  VQ7ParseTreeNode* makeArguments = new VQ7ParseTreeNode(lastTokenConst);
  for (size_t i = 1; i < children.size(); ++i) makeArguments->AppendChild(children[i]);
  make->AppendChild(makeArguments);
  VQ7ParseTreeNode* assignment = Binary(new VQ7ParseTreeNode(assigne), iterator(), make);
  // While (1511($iterator; variable))
  VQ7ParseTreeNode* next = new VQ7ParseTreeNode(fonction);
  next->MakeCommand(kCommandIteratorNext);
  next->AppendChild(Binary(new VQ7ParseTreeNode(lastTokenConst), iterator(), children[0]));
  VQ7ParseTreeNode* loop = Unary(new VQ7ParseTreeNode(tantque), next);
  loop->AppendChild(block);
  VQ7ParseTreeNode* sequence = Binary(new VQ7ParseTreeNode(kNodeSequence), assignment, loop);
  sequence->SetStatementEnd(false);
  delete header;
  *node = sequence;
}

}  // namespace q7
