// The parser of the lines between the two keywords of an embedded SQL block: a line that
// starts with the end keyword (after white space) gives an endSQL token, any other line is
// kept whole as codeSQL text (pieces of at most 251 bytes).
#pragma once

#include "language/code/parser/CParser.h"

namespace q7 {

class CSQLParser : public CParser {
 public:
  CSQLParser(bool includeInvisibleMethods, const ICodeSymbols* database);

  sLONG Parse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler = nullptr) override;
  using CParser::Parse;
};

}  // namespace q7
