// The input of the parse-tree parser: the tokens of what is parsed in one flat array,
// an end-of-line token after each line and an end token after the last, read one
// terminal at a time by yylex. The first terminal read is the start terminal, which
// tells the grammar what to parse (a whole method, one line ...).
#pragma once

#include <deque>
#include <vector>

#include "language/code/parsetree/VQ7ParseTreeNode.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class VQ7Database;
class VQ7Tokens;

// Start terminals (the grammar's numbers).
enum : int {
  kStartStatement = 329,
  kStartMethod = 330,
  kStartLoopHeader = 331,
  kStartLoopTrailer = 332,
  kStartBranchHeader = 333,
  kStartBranchTrailer = 334,
  kStartLine = 335,
};

class VQ7ParserConfig : public vkit::VObject {
 public:
  // One line of source text, tokenized for the database (see ParserTextInput.h).
  VQ7ParserConfig(const vkit::VString& text, const VQ7Database* database, int start);
  // The code of the project method with that number, loaded from the database.
  VQ7ParserConfig(int methodNumber, const VQ7Database* database, int start);
  // Method code held by the caller (may be null).
  VQ7ParserConfig(const VQ7Tokens* tokens, const VQ7Database* database, int start);
  // One token line held by the caller (may be null), read as the only line of a code.
  VQ7ParserConfig(FormulaHandle line, const VQ7Database* database, int start);
  // Frees the tokens and the pending terminals, never the root.
  ~VQ7ParserConfig() override = default;

  // Appends the tokens of every line without empty lines and comments (see the .cpp).
  void CopyTokens(const VQ7Tokens* tokens);

  // The next terminal (0 at the end of input); *value gets the node made from the token
  // read, or null for a terminal without token.
  int Lex(VQ7ParseTreeNode** value);

  const std::vector<champoper>& GetTokens() const { return fTokens; }
  const VQ7Database* GetDatabase() const { return fDatabase; }

  std::vector<champoper> fTokens;
  // Read position (not 16-bit: a long method holds more tokens than that counts).
  size_t fPosition = 0;
  std::deque<int> fPending;
  // The tree of an accepted parse; the one who runs the parse takes and frees it.
  VQ7ParseTreeNode* fRoot = nullptr;

 private:
  void _AppendKind(uint8_t kind);
  void _CopyLine(FormulaHandle line);
  int _Terminal(const champoper& token) const;

  const VQ7Database* fDatabase = nullptr;
};

// The grammar's lexer entry: config->Lex(value).
int yylex(VQ7ParseTreeNode** value, VQ7ParserConfig* config);

}  // namespace q7
