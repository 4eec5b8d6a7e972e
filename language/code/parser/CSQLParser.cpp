#include "language/code/parser/CSQLParser.h"

namespace q7 {

CSQLParser::CSQLParser(bool includeInvisibleMethods, const ICodeSymbols* database)
    : CParser(includeInvisibleMethods, database, false, nullptr, CLex::kObjectSyntaxOfDatabase) {}

sLONG CSQLParser::Parse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler) {
  _BeginParse(table, text, enabler);
  uint8_t kind;
  int length;
  if (IsSQLIdentifier(text, &kind, &length) && kind == endSQL) {
    fLex->Forward(length);
    champoper token{};
    token.SetKind(endSQL);
    _StoreChampOper(token);
  } else {
    _StoreRestOfLine(codeSQL);
  }
  _EndParse();
  fStatus = kParseOK;
  return fStatus;
}

}  // namespace q7
