#include "language/code/parser/MethodText.h"
#include "language/code/parsetree/ParserTextInput.h"

#include <vector>

#include "language/code/parser/CSQLParser.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7 {

namespace {

class MethodTokenizer {
 public:
  MethodTokenizer(const ICodeSymbols* database, const ILanguageCatalogue* catalogue, bool webMethodsOnly,
                  const VDBQ7TableProxy* table, VQ7Tokens* code,
                  CLex::OverrideObjectSyntax objectSyntax = CLex::kObjectSyntaxOfDatabase)
      : fDatabase(database),
        fTable(table),
        fCode(code),
        fParser(true, database, false, catalogue, objectSyntax),
        fSQLParser(true, database) {
    fParser.SetWebMethodsOnly(webMethodsOnly);
  }

  bool Run(std::u16string_view text) {
    size_t start = 0;
    bool previousContinued = false;
    bool inSQL = false;
    while (start <= text.size()) {
      size_t end = text.find(u'\r', start);
      if (end == std::u16string_view::npos) end = text.size();
      const bool lastLine = end == text.size();
      std::u16string_view line = text.substr(start, end - start);
      start = end + 1;

      if (inSQL && !previousContinued) {
        size_t white = 0;
        while (white < line.size() && (line[white] == u' ' || line[white] == u'\t' || line[white] == 0xA0)) ++white;
        line.remove_prefix(white);
      }
      const bool continued = !line.empty() && line.back() == u'\\';
      if (continued) line.remove_suffix(1);
      if (previousContinued) fStatement.append(line);
      else fStatement.assign(line);
      previousContinued = continued;

      CParser* parser = inSQL ? static_cast<CParser*>(&fSQLParser) : &fParser;
      parser->Parse(fTable, std::u16string_view(fStatement));
      // The block starts or ends with a whole statement: a continued line is parsed again
      // with the next one, in the same mode.
      if (!continued || lastLine) {
        const uint8_t first = parser->FirstOperKind();
        if (inSQL && first == endSQL) inSQL = false;
        else if (!inSQL && first == beginSQL) inSQL = true;
      }

      if (continued && !lastLine) {
        if (parser->CountTokens() > 0) {
          fBreaks.push_back(sWORD(parser->CountTokens() - 1));
        } else {
          parser->Parse(fTable, std::u16string_view());
          if (!_Produce(*parser)) return false;
        }
        continue;
      }
      int repeats = 0;
      if (!fBreaks.empty()) repeats = parser->SetLineBreaks(fBreaks);
      if (!_Produce(*parser)) return false;
      for (int i = 0; i < repeats; ++i) {
        if (!_ProduceEmpty()) return false;
      }
      fBreaks.clear();
    }
    return true;
  }

 private:
  bool _Produce(const CParser& parser) {
    FormulaHandle line = parser.CreateFormula();
    if (!line) return false;
    _HandleSQLPartialLines(parser, line);
    return fCode->AddLine(line);
  }
  bool _ProduceEmpty() {
    FormulaHandle line = CreateFormula();
    return line && fCode->AddLine(line);
  }

  // The SQL statement bookkeeping of a produced line, by its first token.
  void _HandleSQLPartialLines(const CParser& parser, FormulaHandle line) {
    switch (parser.FirstOperKind()) {
      case codeSQL: {
        if (GetFormulaLength(line) >= 2) GetFormulaBytes(line)[kFormulaHeaderSize + 1] = fNewStatement ? 1 : 0;
        fSQL.append(fStatement);
        fNewStatement = fDatabase && fDatabase->IsCompleteSQLStatement(vkit::VString(std::u16string_view(fSQL)));
        if (fNewStatement) fSQL.clear();
        break;
      }
      case beginSQL:
        fSQL.clear();
        fNewStatement = true;
        break;
      case endSQL: fSQL.clear(); break;
      default: break;
    }
  }

  const ICodeSymbols* fDatabase;
  const VDBQ7TableProxy* fTable;
  VQ7Tokens* fCode;
  CParser fParser;
  CSQLParser fSQLParser;
  std::u16string fStatement;
  std::u16string fSQL;
  std::vector<sWORD> fBreaks;
  bool fNewStatement = false;
};

}  // namespace

VQ7Tokens* CreateTokensFromText(const ICodeSymbols* database, const ILanguageCatalogue* catalogue,
                                bool webMethodsOnly, const VDBQ7TableProxy* table, const vkit::VString& text) {
  vkit::VRefPtr<VQ7Tokens> code = vkit::AdoptRef(VQ7Tokens::Create());
  if (!code) return nullptr;
  MethodTokenizer tokenizer(database, catalogue, webMethodsOnly, table, code.Get());
  if (!tokenizer.Run(text.View())) return nullptr;
  return code.Forget();
}

// The parse-tree layer's text input: the installed symbols and catalogue, object syntax on.
bool TokenizeMethodText(const vkit::VString& text, VQ7Tokens& out) {
  MethodTokenizer tokenizer(GetCodeSymbols(), nullptr, false, nullptr, &out, CLex::kObjectSyntaxOn);
  return tokenizer.Run(text.View());
}

}  // namespace q7

namespace q7 {

VQ7Tokens* VQ7Tokens::CreateTokens(const VDBQ7TableProxy* table, const vkit::VString& text) {
  return CreateTokensFromText(GetCodeSymbols(), nullptr, false, table, text);
}

VQ7Tokens* VQ7Tokens::CreateTokens(const ICodeSymbols* database, const ILanguageCatalogue* catalogue,
                                   bool webMethodsOnly, const VDBQ7TableProxy* table, const vkit::VString& text) {
  return CreateTokensFromText(database, catalogue, webMethodsOnly, table, text);
}

}  // namespace q7
