// Services on the line just parsed: balance and keyword checks, indentation, block
// expansion, assignment swap, token under the caret, line continuations, text of the
// line, and the test of one valid name.
#include <vector>

#include "database/VQ7Database.h"
#include "database/VQ7LocalizationManager.h"
#include "language/code/parser/CParser.h"
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"

namespace q7 {

namespace {

// Items of the localized list of line messages.
constexpr vkit::sWORD kLineMessageList = 872;
enum LineMessage : vkit::sWORD {
  kMsgMoreClosingBraces = 1,
  kMsgMoreOpeningBraces = 2,
  kMsgMoreClosingParentheses = 3,
  kMsgMoreOpeningParentheses = 4,
  kMsgMoreClosingCharRefs = 5,
  kMsgMoreOpeningCharRefs = 6,
  kMsgErrorToken = 8,
  kMsgKeywordNotAlone = 11,
  kMsgKeywordNotFirst = 12,
};

void _LineMessage(vkit::sWORD item, vkit::VString& out) {
  out.Clear();
  if (VQ7Database* database = GetApplicationDatabase())
    if (database->LocalizeStrSharpCode(kLineMessageList, item, out) && !out.IsEmpty()) return;
  switch (item) {
    case kMsgMoreClosingBraces: out = "There are more \"}\" than \"{\"."; break;
    case kMsgMoreOpeningBraces: out = "There are more \"{\" than \"}\"."; break;
    case kMsgMoreClosingParentheses: out = "There are more \")\" than \"(\"."; break;
    case kMsgMoreOpeningParentheses: out = "There are more \"(\" than \")\"."; break;
    case kMsgMoreClosingCharRefs: out = "There are more \"]]\" than \"[[\"."; break;
    case kMsgMoreOpeningCharRefs: out = "There are more \"[[\" than \"]]\"."; break;
    case kMsgErrorToken: out = "The line holds text that is not code."; break;
    case kMsgKeywordNotAlone: out = "This keyword must stand alone on its line."; break;
    case kMsgKeywordNotFirst: out = "This keyword must begin the line."; break;
    default: break;
  }
}

// Opening and closing counts of one kind of bracket.
struct Balance {
  int fOpen = 0;
  int fClose = 0;
  void Open() { ++fOpen; }
  void Close() {
    if (fClose >= fOpen) fOpen = -99999;  // more closings than openings, for good
    ++fClose;
  }
  bool TooManyClosings() const { return fOpen < 0; }
  bool TooManyOpenings() const { return fOpen > fClose; }
};

bool _IsBlockEndKeyword(uint8_t kind) {
  switch (kind) {
    case fintant: case sinon: case finsi: case caseof: case endcase: case finpour: case repeter: return true;
    default: return false;
  }
}
bool _IsPlacedKeyword(uint8_t kind) {
  switch (kind) {
    case tantque: case si: case deuxpoint: case pour: case jusqua: return true;
    default: return _IsBlockEndKeyword(kind);
  }
}

}  // namespace

bool CParser::CheckLineError(vkit::VString* outMessage, sLONG caret, bool* outFlag, bool wantPrototype) const {
  struct OpenCall {
    sWORD fCommand;
    int fDepth;
  };
  std::vector<OpenCall> calls;
  Balance parentheses, braces, references;
  int index = 0, countAtLastCode = 0;
  bool errorToken = false, blockKeyword = false, misplaced = false;
  vkit::VString prototype;
  for (const CToken& t : fTokens) {
    const uint8_t kind = t.fToken.GetKind();
    switch (kind) {
      case fonction: calls.push_back({t.fToken.Get<sWORD>(2), 0}); break;
      case pareng:
        if (!calls.empty()) ++calls.back().fDepth;
        parentheses.Open();
        break;
      case parend:
        if (!calls.empty() && --calls.back().fDepth <= 0) calls.pop_back();
        parentheses.Close();
        break;
      case virgule:
        if (!calls.empty() && calls.back().fDepth == 0) calls.pop_back();
        break;
      case assigne: calls.clear(); break;
      case leftbracket: braces.Open(); break;
      case rightbracket: braces.Close(); break;
      case leftstring: references.Open(); break;
      case rightstring: references.Close(); break;
      case errchar: errorToken = true; break;
      default: break;
    }
    if (_IsBlockEndKeyword(kind)) blockKeyword = true;
    if (_IsPlacedKeyword(kind) && index != 0) misplaced = true;
    if (kind != comment) countAtLastCode = ++index;
    if (caret > 0 && !calls.empty() && caret <= t.fEnd && fCatalogue)
      fCatalogue->GetCommandPrototypeHelp(calls.back().fCommand, prototype);
  }
  vkit::sWORD item = 0;
  if (errorToken) item = kMsgErrorToken;
  else if (blockKeyword && countAtLastCode >= 3) item = kMsgKeywordNotAlone;
  else if (misplaced) item = kMsgKeywordNotFirst;
  else if (parentheses.TooManyClosings()) item = kMsgMoreClosingParentheses;
  else if (parentheses.TooManyOpenings()) item = kMsgMoreOpeningParentheses;
  else if (braces.TooManyClosings()) item = kMsgMoreClosingBraces;
  else if (braces.TooManyOpenings()) item = kMsgMoreOpeningBraces;
  else if (references.TooManyClosings()) item = kMsgMoreClosingCharRefs;
  else if (references.TooManyOpenings()) item = kMsgMoreOpeningCharRefs;
  vkit::VString message;
  if (item) _LineMessage(item, message);
  if (wantPrototype) message = prototype;
  if (outFlag) *outFlag = wantPrototype;
  const bool any = !message.IsEmpty();
  if (outMessage) *outMessage = message;
  return any;
}

sLONG CParser::LevelChange(int which) const {
  const uint8_t kind = FirstOperKind();
  if (which == 1) {
    switch (kind) {
      case fintant: case sinon: case finsi: case deuxpoint: case finpour: case jusqua: case endSQL: return -1;
      case endcase: return -2;
      default: return 0;
    }
  }
  switch (kind) {
    case tantque: case si: case sinon: case deuxpoint: case pour: case repeter: case beginSQL: return 1;
    case caseof: return 2;
    default: return 0;
  }
}

bool CParser::CanExpand() const {
  switch (FirstOperKind()) {
    case tantque: case si: case sinon: case caseof: case deuxpoint: case pour: case repeter: case beginSQL:
      return true;
    default:
      return false;
  }
}

void CParser::SwapAssignment(vkit::VString& out) const {
  size_t assignment = 0;
  while (assignment < fTokens.size() && fTokens[assignment].fToken.GetKind() != assigne) ++assignment;
  if (assignment == 0 || assignment == fTokens.size()) return;
  size_t commentAt = fTokens.size();
  for (size_t i = assignment + 1; i < fTokens.size(); ++i)
    if (fTokens[i].fToken.GetKind() == comment) {
      commentAt = i;
      break;
    }
  VQ7FormulaBuilder builder;
  for (size_t i = assignment + 1; i < commentAt; ++i) builder.Put(fTokens[i].fToken);
  builder.PutKeyword(assigne);
  for (size_t i = 0; i < assignment; ++i) builder.Put(fTokens[i].fToken);
  if (commentAt < fTokens.size()) builder.Put(fTokens[commentAt].fToken);
  FormulaHandle formula = builder.Create();
  if (!formula) return;
  CTokens2Text writer(formula, fDefaultTable, false, false, false);
  writer.GetText(out);
  DisposeFormula(formula);
}

int CParser::GetTokenByPos(sLONG offset, bool inclusive) const {
  for (int i = int(fTokens.size()) - 1; i >= 0; --i) {
    const sLONG start = fTokens[size_t(i)].fStart;
    if (start < offset || (inclusive && start == offset)) return i;
  }
  return -1;
}

int CParser::SetLineBreaks(const std::vector<sWORD>& tokenIndexes) {
  int repeats = 0;
  int accepted = -1;
  for (sWORD entry : tokenIndexes) {
    if (entry == accepted) ++repeats;
    if (entry < 0 || size_t(entry) >= fTokens.size()) continue;
    fTokens[size_t(entry)].fToken.SetFlags(fTokens[size_t(entry)].fToken.GetFlags() | kTokenFlagContinued);
    accepted = entry;
  }
  fBuilder.Clear();
  for (const CToken& t : fTokens) fBuilder.Put(t.fToken);
  return repeats;
}

void CParser::Retokenise(vkit::VString& out, bool rebuild, bool qualified) const {
  if (!rebuild) {
    out = fNormalized;
    return;
  }
  FormulaHandle formula = fBuilder.Create();
  if (!formula) return;
  CTokens2Text writer(formula, fDefaultTable, false, qualified, false);
  writer.SetVirtualStructMode(fVirtualStructure);
  writer.GetText(out);
  DisposeFormula(formula);
}

bool CParser::ValidIdentifier(std::u16string_view text) const {
  CLex lex(text, fDatabase && fDatabase->WithDotSyntax(), CLex::kObjectSyntaxOfDatabase);
  vkit::UniChar c;
  if (!lex.NextTokenChar(c)) return false;
  const int32_t code = GetOperFromString(lex, c);
  if (code > 0xFFFF) return false;
  switch (code) {
    case u' ': case u'!': case u'"': case u'#': case u'%': case u'&': case u'\'': case u'(': case u')':
    case u'*': case u'+': case u'-': case u'/': case u':': case u';': case u'<': case u'=': case u'>':
    case u'?': case u'[': case u']': case u'^': case u'`': case u'{': case u'|': case u'}': case u'~':
    case 0x00A0: case 0x00A7: case 0x00B1: case 0x00BB: case 0x2018: case 0x2020: case 0x2264: case 0x2265:
      return false;
    default: break;
  }
  while (lex.GetChar(c, 0) != 0) {
    if (lex.IsIdentifierSeparator(c, 0)) return false;
    lex.Forward(1);
  }
  return true;
}

void CParser::GetCommandProto(sLONG command, vkit::VString& out, bool withNumber) const {
  vkit::VString help;
  if (fCatalogue) fCatalogue->GetCommandPrototypeHelp(command, help);
  out.Clear();
  if (withNumber) {
    out.AppendUniChar(u'(');
    out.AppendLong(command);
    out.AppendCString(") ");
  }
  out.AppendString(help);
}

void CParser::GetCommandDescription(sLONG command, vkit::VString& out) {
  out.Clear();
  const VQ7LocalizationManager* localization = VQ7LocalizationManager::GetApplicationManager();
  vkit::VString key("desc");
  key.AppendLong(command);
  if (!localization || !localization->LocalizeStringWithKey(key, out)) out.Clear();
}

}  // namespace q7
