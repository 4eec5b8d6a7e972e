// Rewrites the object syntax of a parse tree into plain command calls, for the compiler:
// a read of a.b or a[i] becomes _Q7_OB_GET (1496), a write _Q7_OB_SET (1497), a call of
// an object method command 1498 (its result used) or 1500 (a statement of its own). The
// same pass gives each assertion with one argument a second one: the argument's text.
#pragma once

#include "language/code/parsetree/IQ7SyntacticTransform.h"
#include "language/code/parsetree/VQ7ParseTreeNode.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

constexpr sWORD kCommandObjectGet = 1496;
constexpr sWORD kCommandObjectSet = 1497;
constexpr sWORD kCommandObjectCall = 1498;
constexpr sWORD kCommandObjectCallStatement = 1500;
constexpr sWORD kCommandAssert = 1129;
constexpr sWORD kCommandAssertWithMessage = 1132;
constexpr sWORD kCommandIteratorNew = 1510;
constexpr sWORD kCommandIteratorNext = 1511;

class VQ7ObjectSyntaxToCommandsTransform : public vkit::VObject, public IQ7SyntacticTransform {
 public:
  // Rewrites the tree; false (the tree still whole and freeable) when it calls the result
  // of a call, f()(x), which no command expresses.
  bool operator()(VQ7ParseTreeNode** root) override;

  void total_transform(VQ7ParseTreeNode** node, VQ7ParseTreeNode* parent, int index, bool top);
  bool transform(VQ7ParseTreeNode*& node, VQ7ParseTreeNode* parent, bool top);
  void TransformToken(VQ7ParseTreeNode* node, VQ7ParseTreeNode** value);
  void TransformSubscript(VQ7ParseTreeNode* node, VQ7ParseTreeNode** value);
  void TransformCall(VQ7ParseTreeNode* node, bool statement);
  void TransformAssert(VQ7ParseTreeNode* node);
  void TransformForEach(VQ7ParseTreeNode** node);

  // A text constant node (subtype text, the text as token string at offset 4).
  static VQ7ParseTreeNode* NewTextConstant(const vkit::VString& text);

  sLONG fLineNumber = 0;
  sLONG fMethodNumber = 0;
  // Set when a call's callee is itself a call.
  bool fUnsupported = false;
};

}  // namespace q7
