// The parse-tree layer's entry: parses a project method, one line of text or one token
// line into a tree, and turns a tree back into token lines, one formula or text. The
// way back writes the tree's tokens in source order, adding the parentheses,
// separators, keywords and ends of line that the tree keeps only as structure.
#pragma once

#include <vector>

#include "language/code/parsetree/VQ7ParseTreeNode.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;
class VQ7Tokens;
class IQ7SyntaxErrorReport;

class VQ7Parser : public vkit::VObject {
 public:
  // Tokens one conversion may write, per unit of CreateTokens' size.
  static constexpr size_t kTokenBufferLength = 4096;

  VQ7Parser(const VQ7Database* database, bool debug) : fDatabase(database), fDebug(debug) {}
  ~VQ7Parser() override = default;

  // Each parse answers the tree (the caller frees it with RecursiveClean) or null when
  // the tokens do not parse ("Parse error: ..." on the standard error stream).
  // The whole code of the project method with that number.
  VQ7ParseTreeNode* Parse(int methodNumber) const;
  // One line of source text (tokenized by the text lexer).
  VQ7ParseTreeNode* Parse(const vkit::VString& text) const;
  // One token line; the formula stays the caller's.
  VQ7ParseTreeNode* Parse(FormulaHandle formula) const;
  // Method code held by the caller, from a start terminal (kStartMethod, kStartLine ...).
  VQ7ParseTreeNode* Parse(const VQ7Tokens* tokens, int start) const;

  // Writes the tokens of a subtree into buffer[count...] and advances count; the buffer
  // grows as needed up to `limit` tokens. False (and the count where it stopped) when
  // the subtree needs more. `singleLine`: the tree is one line, a loop header has no
  // block after it.
  static bool ToTokenList(const VQ7ParseTreeNode* node, std::vector<champoper>& buffer, size_t& count,
                          bool singleLine, size_t limit = kTokenBufferLength);
  // The tree as token lines (the caller releases them): size 1 for a tree of one line,
  // else a method tree of at most size x 4096 tokens. Null when the tree needs more
  // tokens, a line is longer than a formula holds, or memory is short.
  static VQ7Tokens* CreateTokens(const VQ7ParseTreeNode* tree, unsigned long size);
  // The tokens of a one-line tree up to its first end of line as a new formula (the
  // caller owns it); null on the same failures.
  static FormulaHandle CreateFirstCalcHandle(const VQ7ParseTreeNode* tree);
  // Appends the source text of the tree: member tokens give their bare name, lines are
  // followed by "\n" when size is above 1. Appends nothing when the tree cannot be
  // converted.
  static void ToString(const VQ7ParseTreeNode* tree, vkit::VString& text, unsigned long size);

  // Rewrites the object-syntax lines of method code in place, for the compiler (see
  // VQ7ObjectSyntaxToCommandsTransform). A line that does not parse stays as it is and
  // is reported to `errors` when given.
  static void TransformMethodTokens(int methodNumber, const VQ7Database* database, VQ7Tokens* code,
                                    IQ7SyntaxErrorReport* errors);

  const VQ7Database* GetDatabase() const { return fDatabase; }

 private:
  const VQ7Database* fDatabase;
  bool fDebug;
};

}  // namespace q7
