// Method text to method code: lines separated by carriage returns, a line ending with a
// backslash continued on the next one (one statement, its tokens flagged where a text
// line ended), and embedded SQL blocks whose lines are kept as SQL text, each flagged 1
// where an SQL statement starts and 0 where it goes on (as the SQL server component
// judges the accumulated text).
#pragma once

#include "language/code/tokens/VQ7Tokens.h"

namespace q7 {

class ICodeSymbols;
class ILanguageCatalogue;

// The code of a method text, tokenized for the database's symbols (may be null) with the
// catalogue (null: the installed one); `webMethodsOnly` resolves only the project methods
// published for the web. Version 13. Null only when memory is short.
VQ7Tokens* CreateTokensFromText(const ICodeSymbols* database, const ILanguageCatalogue* catalogue,
                                bool webMethodsOnly, const VDBQ7TableProxy* table, const vkit::VString& text);

}  // namespace q7
