#include "language/code/parser/CSQLParser.h"

namespace q7 {

CSQLParser::CSQLParser(bool includeInvisibleMethods, const ICodeSymbols* database)
    : CParser(includeInvisibleMethods, database, false, nullptr, CLex::kObjectSyntaxOfDatabase) {}

sLONG CSQLParser::Parse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler) {
  _BeginParse(table, text, enabler);
  uint8_t kind;
  int length;
  bool alone = false;
  if (IsSQLIdentifier(text, &kind, &length, &alone) && kind == endSQL && alone) {
    fLex->Forward(fLex->GetLength());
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
