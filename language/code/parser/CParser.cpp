#include "language/code/parser/CParser.h"

#include <cstring>

#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenStrings.h"
#include "platform/bedrock/text/VIntlMgr.h"

namespace q7 {

namespace {

// Largest UTF-8 piece of a text stored in one token.
constexpr size_t kTextPieceBytes = 251;
// Room kept in a formula for the error token that ends a line too long to store.
constexpr int kOverflowReserve = 2 + 2 + 256 + 2;

constexpr vkit::UniChar kCharPlusMinus = 0x00B1;
constexpr vkit::UniChar kCharSection = 0x00A7;
constexpr vkit::UniChar kCharPointer = 0x00BB;
constexpr vkit::UniChar kCharNoBreakSpace = 0x00A0;
constexpr vkit::UniChar kCharPluginMark = 0x2018;
constexpr vkit::UniChar kCharTime = 0x2020;
constexpr vkit::UniChar kCharLeftString = 0x2264;
constexpr vkit::UniChar kCharRightString = 0x2265;

}  // namespace

void _ToUTF8(std::u16string_view text, std::string& out) { vkit::VString::EncodeUTF8(text, out); }

namespace {

// White space besides the space, the no-break space and the tab (the toolbox's trimming
// set).
bool _IsOtherWhiteSpace(vkit::UniChar c) {
  return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

}  // namespace

CParser::CParser(bool includeInvisibleMethods, const ICodeSymbols* database, bool virtualStructure,
                 const ILanguageCatalogue* catalogue, CLex::OverrideObjectSyntax mode)
    : fCatalogue(catalogue ? catalogue : GetLanguageCatalogue()),
      fDatabase(database),
      fIncludeInvisibleMethods(includeInvisibleMethods),
      fVirtualStructure(virtualStructure) {
  const bool databaseDots = database && database->WithDotSyntax();
  fObjectSyntax = mode == CLex::kObjectSyntaxOn || (mode == CLex::kObjectSyntaxOfDatabase && databaseDots);
}

CParser::~CParser() = default;

void CParser::_BeginParse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler) {
  fEnabler = enabler;
  fDefaultTable = table;
  fStructure = GetCodeStructure();
  fTokens.clear();
  fSource.assign(text);
  fLexer.Reset(fSource, fDatabase && fDatabase->WithDotSyntax(), CLex::kObjectSyntaxOfDatabase);
  fLex = &fLexer;
  fBuilder.Clear();
  fStatus = kParseOK;
  fNormalized.Clear();
  fTokenStart = 0;
  fOverflow = false;
  fReserveUsed = false;
  fErrorPending = false;
  fInternational = _IsInternational();
  const vkit::VString& system = vkit::VIntlMgr::GetDefaultMgr()->GetDecimalSeparator();
  fSystemSeparator = system.IsEmpty() ? u'.' : system[0];
  fDecimalSeparator = fInternational ? u'.' : fSystemSeparator;
}

void CParser::_EndParse() { fLex = nullptr; }

bool CParser::_IsInternational() const { return !fCatalogue || fCatalogue->IsInternational(); }

sLONG CParser::Parse(const VDBQ7TableProxy* table, std::u16string_view text, ACommandEnabler* enabler) {
  _BeginParse(table, text, enabler);
  while (!fLex->AtEnd()) {
    fTokenStart = fLex->GetPosition();
    const sLONG dispatchStart = fTokenStart;
    vkit::UniChar c;
    if (!fLex->NextTokenChar(c)) break;
    const int32_t code = GetOperFromString(*fLex, c);
    switch (code) {
      case kOperAssign: _StoreSimple(assigne); break;
      case u'+': _StoreOperator(kOpPlus); break;
      case u'-': _StoreOperator(kOpMinus); break;
      case u'/': _StoreOperator(kOpDivide); break;
      case u'*': _StoreOperator(kOpTimes); break;
      case u'<': _StoreOperator(kOpLess); break;
      case u'>': _StoreOperator(kOpGreater); break;
      case u'=': _StoreOperator(kOpEqual); break;
      case u'#': _StoreOperator(kOpNotEqual); break;
      case u'&': _StoreOperator(kOpAnd); break;
      case u'|': _StoreOperator(kOpOr); break;
      case u'^': _StoreOperator(kOpPower); break;
      case kOperLessEqual: _StoreOperator(kOpLessEqual); break;
      case kOperGreaterEqual: _StoreOperator(kOpGreaterEqual); break;
      case kCharPlusMinus: _StoreOperator(kOpPlusMinus); break;
      case kOperStarPlus: _StoreOperator(kOpStarPlus); break;
      case kOperStarSlash: _StoreOperator(kOpStarSlash); break;
      case kOperIntDivide: _StoreOperator(kOpIntDivide); break;
      case u'%': _StoreOperator(kOpModulo); break;
      case kOperBitOr: _StoreOperator(kOpBitOr); break;
      case u'~': _StoreOperator(kOpBitNot); break;
      case kOperShiftRight: _StoreOperator(kOpShiftRight); break;
      case kOperShiftLeft: _StoreOperator(kOpShiftLeft); break;
      case kOperBitSet: _StoreOperator(kOpBitSet); break;
      case kOperBitClear: _StoreOperator(kOpBitClear); break;
      case kOperBitTest: _StoreOperator(kOpBitTest); break;
      case u'(': _StoreSimple(pareng); break;
      case u')': _StoreSimple(parend); break;
      case u';': _StoreSimple(virgule); break;
      case u'{': _StoreSimple(leftbracket); break;
      case u'}': _StoreSimple(rightbracket); break;
      case kOperPointer:
      case kCharPointer: _StoreSimple(pointeur); break;
      case kCharSection: _StoreSimple(spec1); break;
      case kCharLeftString: _StoreSimple(leftstring); break;
      case kCharRightString: _StoreSimple(rightstring); break;
      case u']':
        if (fObjectSyntax) _StoreSimple(tokenRightSubscript);
        else _StoreIdentifier(c);
        break;
      case kOperComment:
      case u'`': _StoreRestOfLine(comment); break;
      case u'"': _StoreStringConstant(); break;
      case u'!': _StoreDateConstant(); break;
      case kCharTime: _StoreTimeConstant(); break;
      case kCharPluginMark: _StoreExternal(); break;
      case u'.':
        if (fObjectSyntax) _StoreObjectMember();
        else _StoreIdentifier(c);
        break;
      case u' ':
      case kCharNoBreakSpace: fNormalized.AppendUniChar(c); break;
      case u'\t': fNormalized.AppendUniChar(u' '); break;
      default:
        if (_IsOtherWhiteSpace(c)) {
          // White space that a name would lose when trimmed: skipped here too, so that
          // the character after it starts what it starts (a date after a line feed).
          fNormalized.AppendUniChar(c);
        } else if (fLex->GetLatestKind() == pointeur && fLex->AcceptTableOrSbscript() == 2 && _TryParseEcmaId(c)) {
          fLex->StepBack(1);
          _StoreObjectMember();
        } else {
          _StoreIdentifier(c);
        }
        break;
    }
    if (fOverflow) {
      // The line's tokens do not fit one formula: the rest is kept as text in an error
      // token, and the line ends there.
      fOverflow = false;
      fTokenStart = dispatchStart;
      const std::u16string_view rest = std::u16string_view(fSource).substr(size_t(dispatchStart));
      fLex->Forward(fLex->GetLength());
      fReserveUsed = true;
      _StoreOverflowError(rest);
      break;
    }
  }
  _EndParse();
  return fStatus;
}

void CParser::_StoreChampOper(const champoper& token) {
  if (fErrorPending && token.GetKind() == errchar) {
    // Text that cannot be read is kept whole, in as many error tokens as it needs.
    fErrorPending = false;
    _StoreChampOperVString(errchar, fErrorText.View());
    return;
  }
  const int size = GetTokenSize(&token);
  if (!fReserveUsed && int(fBuilder.GetByteCount()) + size > kMaxTokenAreaLength - kOverflowReserve) {
    fOverflow = true;
    return;
  }
  const int32_t position = fLex->GetPosition();
  const int32_t start = fNormalized.GetLength();
  if (position > fTokenStart)
    fNormalized.AppendUniChars(fSource.data() + fTokenStart, position - fTokenStart);
  const int32_t end = fNormalized.GetLength();
  int32_t trimmed = end;
  while (trimmed > start && fNormalized[trimmed - 1] == u' ') --trimmed;
  if (trimmed < start + 1) trimmed = start + 1;
  fBuilder.Put(token);
  fTokens.push_back(CToken{start, end, trimmed, token});
  fTokenStart = position;

  const uint8_t kind = token.GetKind();
  if (fObjectSyntax) {
    switch (kind) {
      case leftstring: fLex->PushContext(CLex::kCharacterReference); break;
      case tokenLeftSubscript: fLex->PushContext(CLex::kSubscript); break;
      case rightstring:
      case tokenRightSubscript: fLex->PopContext(); break;
      case virgule:
      case assigne: fLex->PopMemberContext(); break;
      default: break;
    }
  }
  if (kind == tokenMember) fLex->PushContext(CLex::kMember);
  else if (kind == operation) fLex->PopMemberContext();
  if (kind != comment) fLex->RecordKind(kind);
}

void CParser::_StoreSimple(uint8_t kind) {
  champoper t;
  std::memset(t.fBytes, 0, sizeof t.fBytes);
  t.SetKind(kind);
  _StoreChampOper(t);
}

void CParser::_StoreOperator(uint8_t op) {
  champoper t;
  std::memset(t.fBytes, 0, sizeof t.fBytes);
  t.SetKind(operation);
  t.fBytes[2] = op;
  _StoreChampOper(t);
}

void CParser::_SetErrorToken(champoper& token, const vkit::VString& text) {
  std::memset(token.fBytes, 0, 8);
  token.SetKind(errchar);
  fErrorText = text;
  fErrorPending = true;
}

void CParser::_StoreOverflowError(std::u16string_view text) {
  champoper t;
  std::memset(t.fBytes, 0, sizeof t.fBytes);
  t.SetKind(errchar);
  VStringToTokenString(vkit::VString(text), t.StringAt(4), 256);
  _StoreChampOper(t);
}

void CParser::_StoreChampOperVString(uint8_t kind, std::u16string_view text) {
  _ToUTF8(text, fUTF8);
  const std::string_view all(fUTF8);
  size_t done = 0;
  bool first = true;
  do {
    if (!first && kind == constante) _StoreOperator(kOpPlus);
    if (fOverflow) return;
    const size_t n = UTF8CutLength(all.substr(done), kTextPieceBytes);
    champoper t;
    std::memset(t.fBytes, 0, 8);
    t.SetKind(kind);
    t.fBytes[4] = uint8_t(n);
    std::memcpy(t.fBytes + 5, all.data() + done, n);
    t.fBytes[5 + n] = 0;  // the padding byte of an odd-sized string
    _StoreChampOper(t);
    if (fOverflow) return;
    done += n;
    first = false;
    if (n == 0) break;  // a text that cannot be cut (never: a character takes at most 4 bytes)
  } while (done < all.size());
}

void CParser::_StoreRestOfLine(uint8_t kind) {
  fText.Clear();
  vkit::UniChar c;
  while (fLex->NextChar(c)) fText.AppendUniChar(c);
  _StoreChampOperVString(kind, fText.View());
}

}  // namespace q7
