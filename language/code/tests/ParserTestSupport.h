// A small language for the parser tests: English commands and keywords, two tables, a
// few project methods and plug-in commands, and helpers that parse a line and list its
// token kinds.
#pragma once

#include <string>

#include "CodeTestSupport.h"
#include "language/code/parser/CParser.h"
#include "language/code/parser/MethodText.h"
#include "language/code/tokens/TokenKinds.h"
#include "platform/bedrock/kernel/VRefPtr.h"

namespace q7test {

class ParserTest : public ::testing::Test {
 protected:
  ParserTest() : fInstallCatalogue(&fCatalogue), fInstallStructure(&fStructure), fInstallSymbols(&fSymbols) {
    fCatalogue.fCommands = {{1, u"Sum"},          {15, u"Abs"},        {33, u"Current date"}, {41, u"ALERT"},
                            {10, u"String"},      {948, u"Begin SQL"}, {949, u"End SQL"},     {1100, u"Last"}};
    fCatalogue.fKeywords = {{si, u"If"},          {sinon, u"Else"},      {finsi, u"End if"}, {tantque, u"While"},
                            {fintant, u"End while"}, {caseof, u"Case of"}, {deuxpoint, u":"},  {endcase, u"End case"},
                            {pour, u"For"},       {finpour, u"End for"}, {repeter, u"Repeat"}, {jusqua, u"Until"}};
    fStructure.fTables[1] = {u"People", {u"Name", u"", u"Age", u"Kids"}};
    fStructure.fTables[2] = {u"Invoices", {u"No", u"Date", u"Total"}};
    fStructure.fTables[3] = {u"Kids", {u"First name", u"Toys"}};
    fStructure.fTables[4] = {u"Toys", {u"Label"}};
    fStructure.fSubtables[{1, 4}] = 3;
    fStructure.fSubtables[{3, 2}] = 4;
    fSymbols.fMethods = {{vkit::VString("MyMethod"), true, false},
                         {vkit::VString("Hidden"), false, false},
                         {vkit::VString("WebOne"), true, true}};
    fSymbols.fPluginCommands = {{u"PLUG DO", 7, 1}, {u"PLUG REF", 12000, 5}};
  }

  // The kinds of the tokens of a line, each followed by a space.
  std::string Kinds(const std::u16string& line, CLex::OverrideObjectSyntax mode = CLex::kObjectSyntaxOff,
                    const VDBQ7TableProxy* table = nullptr) {
    CParser parser(false, &fSymbols, false, &fCatalogue, mode);
    fStatus = parser.Parse(table, line);
    return KindsOf(parser);
  }
  static std::string KindsOf(const CParser& parser) {
    std::string out;
    for (const CToken& t : parser.GetTokenArray()) (out += tokenTypeName(t.fToken.GetKind())) += ' ';
    return out;
  }
  // The first token of a line.
  champoper First(const std::u16string& line, CLex::OverrideObjectSyntax mode = CLex::kObjectSyntaxOff) {
    CParser parser(false, &fSymbols, false, &fCatalogue, mode);
    fStatus = parser.Parse(nullptr, line);
    return parser.CountTokens() ? parser.GetTokenByID(0)->fToken : Token(plusrien);
  }
  static std::string StringAt(const champoper& t, int offset) {
    return std::string(reinterpret_cast<const char*>(t.StringAt(offset) + 1), t.StringAt(offset)[0]);
  }
  // Method text to code and back to text.
  std::u16string RoundTrip(const std::u16string& text) {
    vkit::VRefPtr<VQ7Tokens> code =
        vkit::AdoptRef(CreateTokensFromText(&fSymbols, &fCatalogue, false, nullptr, vkit::VString(text)));
    if (!code) return u"<null>";
    vkit::VString out;
    code->GetText(nullptr, out);
    return out.Std();
  }

  FakeCatalogue fCatalogue;
  FakeStructure fStructure;
  FakeSymbols fSymbols;
  StCatalogue fInstallCatalogue;
  StStructure fInstallStructure;
  StSymbols fInstallSymbols;
  sLONG fStatus = 0;
};

}  // namespace q7test
