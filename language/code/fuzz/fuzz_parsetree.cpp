// Feeds arbitrary bytes as token lines to the parse-tree layer. The input is a sequence
// of lines, each a 16-bit little-endian length and that many bytes of token area; a
// line that the token checks refuse is left out. Whatever the lines are, the parser
// must accept or refuse them without crashing, reading past the end, leaking or
// recursing without bound; a tree must convert back to tokens and text, and the tokens
// written from a tree must parse again. The object syntax rewrite runs over every line.
// Run it with -close_fd_mask=2: every refused input writes a parse message.
#include <cstring>
#include <string>
#include <vector>

#include "language/code/parsetree/VQ7ObjectSyntaxToCommandsTransform.h"
#include "language/code/parsetree/VQ7Parser.h"
#include "language/code/parsetree/VQ7ParserConfig.h"
#include "language/code/tokens/VQ7Tokens.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/kernel/VRefPtr.h"

using namespace q7;

namespace {

void _Check(bool condition) {
  if (!condition) __builtin_trap();
}

// A formula holding a checked token area.
FormulaHandle _Line(const uint8_t* tokens, int length) {
  const int size = kFormulaHeaderSize + (length < 16 ? 16 : length);
  char** h = nouvhandle(size, 0);
  if (!h) return nullptr;
  WriteFormulaHeader(reinterpret_cast<uint8_t*>(*h), sWORD(length));
  std::memcpy(*h + kFormulaHeaderSize, tokens, size_t(length));
  return reinterpret_cast<FormulaHandle>(h);
}

vkit::VRefPtr<VQ7Tokens> _Code(const uint8_t* data, size_t size) {
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(VQ7Tokens::Create());
  size_t at = 0;
  while (code && at + 2 <= size) {
    size_t length = size_t(data[at]) | (size_t(data[at + 1]) << 8);
    at += 2;
    if (length > size - at) length = size - at;
    if (length <= size_t(kMaxTokenAreaLength) && IsWellFormedTokenArea(data + at, int(length)))
      code->AddLine(_Line(data + at, int(length)));
    at += length;
  }
  return code;
}

// The tokens written from a tree read back as a tree.
void _ReparseCode(const VQ7Parser& parser, const VQ7Tokens* written, int start) {
  VQ7ParseTreeNode* again = parser.Parse(written, start);
  _Check(again != nullptr);
  VQ7ParseTreeNode::RecursiveClean(again);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  vkit::VRefPtr<VQ7Tokens> code = _Code(data, size);
  if (!code) return 0;
  const VQ7Parser parser(nullptr, false);

  // The whole method.
  if (VQ7ParseTreeNode* tree = parser.Parse(code.Get(), kStartMethod)) {
    vkit::VRefPtr<VQ7Tokens> back = vkit::AdoptRef(VQ7Parser::CreateTokens(tree, 64));
    _Check(back.Get() != nullptr);
    _ReparseCode(parser, back.Get(), kStartMethod);
    vkit::VString text;
    VQ7Parser::ToString(tree, text, 2);
    VQ7ParseTreeNode::RecursiveClean(tree);
  }

  // Each line alone, then rewritten.
  for (sLONG i = 1; i <= code->GetCount(); ++i) {
    VQ7ParseTreeNode* tree = parser.Parse(code->GetLine(i));
    if (!tree) continue;
    vkit::VRefPtr<VQ7Tokens> back = vkit::AdoptRef(VQ7Parser::CreateTokens(tree, 1));
    if (back) {
      _Check(back->GetCount() >= 1);
      _ReparseCode(parser, back.Get(), kStartLine);
    }
    FormulaHandle first = VQ7Parser::CreateFirstCalcHandle(tree);
    DisposeFormula(first);
    VQ7ObjectSyntaxToCommandsTransform rewrite;
    if (rewrite(&tree) && tree) {
      vkit::VString text;
      VQ7Parser::ToString(tree, text, 1);
      FormulaHandle rewritten = VQ7Parser::CreateFirstCalcHandle(tree);
      DisposeFormula(rewritten);
    }
    if (tree) VQ7ParseTreeNode::RecursiveClean(tree);
  }
  VQ7Parser::TransformMethodTokens(1, nullptr, code.Get(), nullptr);
  return 0;
}
