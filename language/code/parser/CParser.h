// The line parser: the one way source text becomes code. One parse turns one line into a
// token formula (through the formula builder), a token array in which every token keeps
// its span of the line's normalised text, and a status. Parsing never fails: what cannot
// be read becomes an error token (errchar) and the status tells the latest rejection.
//
// Names are resolved in order: a subtable path or a bracketed field reference, a field of
// the default table, the embedded SQL keywords, the qualified forms (":C", ":P", ":K"),
// commands, project methods, plug-in commands, keywords, constants, numbers, and finally a
// process variable. The catalogue, the structure and the database's symbols are reached
// through the interfaces of language/code/tokens.
//
// A parser may parse any number of lines one after the other; buffers are kept between
// parses so that a method load does not allocate per line or per character.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "language/code/parser/CLex.h"
#include "language/code/parser/CToken.h"
#include "language/code/tokens/VQ7FormulaBuilder.h"
#include "platform/bedrock/kernel/VObject.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

class ACommandEnabler;
class CTipInfoArray;
class ICodeStructure;
class ICodeSymbols;
class ILanguageCatalogue;
class VDBQ7TableProxy;

// Parse status values.
enum : sLONG {
  kParseOK = 0,
  kParseBadFieldReference = 2,  // a bracketed field reference is malformed
  kParseNameRejected = 3,       // a name too long, or a project method refused
};

class CParser : public vkit::VObject {
 public:
  // `database`: the symbols of the database parsed for (project methods, plug-ins, object
  // syntax), may be null. `catalogue` null takes the installed catalogue.
  CParser(bool includeInvisibleMethods, const ICodeSymbols* database, bool virtualStructure,
          const ILanguageCatalogue* catalogue, CLex::OverrideObjectSyntax mode);
  ~CParser() override;
  CParser(const CParser&) = delete;
  CParser& operator=(const CParser&) = delete;

  // Parses one line; `table` resolves unqualified field names (may be null), `enabler`
  // filters the commands and methods (null: no filter). Returns the parse status.
  virtual sLONG Parse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler = nullptr);
  sLONG Parse(const VDBQ7TableProxy* table, const vkit::VString& text, ACommandEnabler* enabler = nullptr) {
    return Parse(table, text.View(), enabler);
  }

  // --- results of the last parse
  sWORD CountTokens() const { return sWORD(fTokens.size() > 32767 ? 32767 : fTokens.size()); }
  const CToken* GetTokenByID(int index) const {
    return index >= 0 && size_t(index) < fTokens.size() ? &fTokens[size_t(index)] : nullptr;
  }
  const std::vector<CToken>& GetTokenArray() const { return fTokens; }
  const vkit::VString& GetNormalizedText() const { return fNormalized; }
  const VQ7FormulaBuilder& GetBuilder() const { return fBuilder; }
  // A new formula of the parsed tokens (the caller owns it); null when memory is short or
  // the tokens do not fit a formula.
  FormulaHandle CreateFormula() const { return fBuilder.Create(); }
  sLONG GetParseStatus() const { return fStatus; }

  void ForceFullyQualified() { fFullyQualified = true; }
  void SetVirtualStructMode(bool on) { fVirtualStructure = on; }
  void SetWebMethodsOnly(bool on) { fWebMethodsOnly = on; }
  bool HasObjectSyntax() const { return fObjectSyntax; }
  const ILanguageCatalogue* GetCatalogue() const { return fCatalogue; }
  const ICodeSymbols* GetDatabase() const { return fDatabase; }

  // --- services on the parsed line
  // The first balance or keyword-placement message (empty when none); with
  // `wantPrototype` the prototype help of the command around the caret instead.
  bool CheckLineError(vkit::VString* outMessage, sLONG caret, bool* outFlag, bool wantPrototype) const;
  // Indentation change before the line (which = 1) or after it.
  sLONG LevelChange(int which) const;
  uint8_t FirstOperKind() const { return fTokens.empty() ? uint8_t(plusrien) : fTokens.front().fToken.GetKind(); }
  // The first token opens a block.
  bool CanExpand() const;
  // The line with the two sides of its assignment exchanged; `out` unchanged when there
  // is no assignment after the first token.
  void SwapAssignment(vkit::VString& out) const;
  // The last token starting before the offset (or at it when inclusive); -1 when none.
  int GetTokenByPos(sLONG offset, bool inclusive) const;
  // Flags the tokens after which the source line continued; the builder is refilled.
  // Returns how many entries repeated the entry accepted before them.
  int SetLineBreaks(const std::vector<sWORD>& tokenIndexes);
  // The normalised text, or (rebuild) the tokens written back as text.
  void Retokenise(vkit::VString& out, bool rebuild, bool qualified) const;
  // Whether the text is exactly one name.
  bool ValidIdentifier(std::u16string_view text) const;
  // The prototype help of a command, with "(number) " before it on request.
  void GetCommandProto(sLONG command, vkit::VString& out, bool withNumber) const;
  // The application localization's text of key "desc<command>"; empty when it has none.
  static void GetCommandDescription(sLONG command, vkit::VString& out);

  // --- code tips
  // The tips for the word being typed after `lineBefore`: the smart constants the
  // command expects there, else the names matching the word (tables and fields, commands,
  // project methods, plug-in commands, keywords, constants). A new array (one reference
  // for the caller) or null. *outExpectConstant (may be null) tells whether a constant
  // is expected.
  static CTipInfoArray* FindAllTips(const ILanguageCatalogue* catalogue, const ICodeSymbols* database,
                                    const vkit::VString& word, const vkit::VString& lineBefore,
                                    const VDBQ7TableProxy* table, bool* outExpectConstant, bool inSQLBlock,
                                    bool all);
  // The names matching a pattern (ending with the wildcard), family by family; without
  // `all` each family stops after three names and the search once two tips are found.
  CTipInfoArray* FindAllIdentifiers(const vkit::VString& word, const VDBQ7TableProxy* table, bool inSQLBlock,
                                    bool all);
  // The smart constants expected at the end of a line (items each followed by "|").
  static void FindSmartConstants(const ILanguageCatalogue* catalogue, const ICodeSymbols* database,
                                 const vkit::VString& line, const VDBQ7TableProxy* table, vkit::VString& outList,
                                 bool* outExpectConstant);

  // Whether a text is a number literal, with `separator` as decimal separator.
  static bool ValidStringNumber(std::u16string_view text, bool allowHex, vkit::UniChar separator);
  // A token of the SQL block keywords (beginSQL, endSQL) when the text starts with one of
  // them after white space (case ignored); its length in `outLength`; *outAlone (may be
  // null) tells whether only white space follows it. A keyword is read as such only alone,
  // so that no text after it is lost.
  bool IsSQLIdentifier(std::u16string_view text, uint8_t* outKind, int* outLength, bool* outAlone = nullptr) const;

 protected:
  void _BeginParse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler);
  void _EndParse();
  void _StoreChampOper(const champoper& token);
  // A text-bearing token (string at offset 4, or a text constant) in pieces of 251 bytes.
  void _StoreChampOperVString(uint8_t kind, std::u16string_view text);
  void _StoreRestOfLine(uint8_t kind);

  std::u16string fSource;
  CLex* fLex = nullptr;  // the lexer of the parse under way, null between parses
  CLex fLexer{std::u16string_view(), false, CLex::kObjectSyntaxOff};
  VQ7FormulaBuilder fBuilder;
  std::vector<CToken> fTokens;
  vkit::VString fNormalized;
  sLONG fStatus = kParseOK;
  sLONG fTokenStart = 0;
  bool fOverflow = false;      // a token did not fit the formula
  bool fReserveUsed = false;   // the closing error token may use the reserve

 private:
  void _StoreSimple(uint8_t kind);
  void _StoreOperator(uint8_t op);
  // The error token that ends a line too long for one formula (one token, cut).
  void _StoreOverflowError(std::u16string_view text);
  void _StoreIdentifier(vkit::UniChar c);
  void _StoreObjectMember();
  bool _TryParseEcmaId(vkit::UniChar c) const;
  void _StoreExternal();
  void _StoreStringConstant();
  void _StoreDateConstant();
  void _StoreTimeConstant();
  vkit::VString _SourceSlice() const;
  void _GuessIdentifier(const vkit::VString& name, champoper& token);
  bool _GetFieldReference(const vkit::VString& name, sLONG* outTable, sWORD* outField);
  bool _GuessSubtablePath(const vkit::VString& name, champoper& token);
  bool _ParseTokenInIdentifier(const vkit::VString& name, champoper& token);
  bool _FindProjectMethod(const vkit::VString& name, champoper& token);
  sLONG _FindTableNo(const vkit::VString& name) const;
  sWORD _FindFieldNo(sLONG table, const vkit::VString& name) const;
  const VDBQ7TableProxy* _Table(sLONG table) const;
  // Makes the token an error token for the text; storing it stores the whole text.
  void _SetErrorToken(champoper& token, const vkit::VString& text);
  // A token of the kind with the text as its token string at offset 2 (at most 255 bytes).
  void _StringToken(champoper& token, uint8_t kind, std::u16string_view text);
  bool _IsInternational() const;
  void _LoadSQLKeywords() const;

  const ILanguageCatalogue* fCatalogue;
  const ICodeSymbols* fDatabase;
  const ICodeStructure* fStructure = nullptr;
  const VDBQ7TableProxy* fDefaultTable = nullptr;
  ACommandEnabler* fEnabler = nullptr;
  vkit::VString fName;     // the name being read, reused
  std::string fUTF8;       // conversions of stored texts, reused
  vkit::VString fText;     // constants being read, reused
  vkit::VString fErrorText;  // the text of the error token about to be stored
  bool fErrorPending = false;
  mutable vkit::VString fSQLBegin, fSQLEnd;
  mutable bool fSQLKeywordsLoaded = false;
  vkit::UniChar fDecimalSeparator = u'.';
  vkit::UniChar fSystemSeparator = u'.';
  bool fObjectSyntax;
  bool fIncludeInvisibleMethods;
  bool fVirtualStructure;
  bool fFullyQualified = false;
  bool fWebMethodsOnly = false;
  bool fInternational = true;
};

// Trims a typed word: trailing spaces, no-break spaces and carriage returns; leading
// characters below "!" and no-break spaces.
void TrimSpace(vkit::VString& text);

// UTF-16 to UTF-8 into a reused buffer; a lone surrogate becomes U+FFFD.
void _ToUTF8(std::u16string_view text, std::string& out);

// The decimal number written by [begin, end): digits only, at most 65536, else 0; the
// value as a signed 16-bit number (65536 gives 0, 32768 to 65535 negative).
sWORD ParsePositiveInteger(const vkit::UniChar* begin, const vkit::UniChar* end);

}  // namespace q7
