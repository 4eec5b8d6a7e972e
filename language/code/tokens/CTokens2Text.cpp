#include "language/code/tokens/CTokens2Text.h"

#include "language/code/parser/EcmaIdentifier.h"

#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenStrings.h"

namespace q7 {

namespace {

// Commands named by the embedded SQL block's keywords.
constexpr sLONG kBeginSQLCommand = 948;
constexpr sLONG kEndSQLCommand = 949;
// The command after which a member names a data class of the database engine.
constexpr sWORD kDataStoreCommand = 1482;

const char16_t* const kOperatorSymbols[] = {
    u"+", u"-", u"/", u"*", u"<", u">", u"=", u"#", u"&", u"|", u"^", u"<=", u">=", u"\u00B1",
    u"*+", u"*/", u"\\", u"%", u"^|", u"~", u">>", u"<<", u"?+", u"?-", u"??"};
static_assert(sizeof(kOperatorSymbols) / sizeof(kOperatorSymbols[0]) == kLastOperatorCode + 1);

bool _IsSpacedOperator(uint8_t op) {
  switch (op) {
    case kOpAnd: case kOpOr: case kOpBitOr: case kOpShiftRight: case kOpShiftLeft:
    case kOpBitSet: case kOpBitClear: case kOpBitTest:
      return true;
    default:
      return false;
  }
}

const char16_t* _Symbol(uint8_t kind) {
  switch (kind) {
    case pareng: return u"(";
    case parend: return u")";
    case virgule: return u";";
    case assigne: return u":=";
    case spec1: return u"\u00A7";
    case leftbracket: return u"{";
    case rightbracket: return u"}";
    case pointeur: return u"->";
    case leftstring: return u"[[";
    case rightstring: return u"]]";
    case tokenLeftSubscript: return u"[";
    case tokenRightSubscript: return u"]";
    default: return nullptr;
  }
}

void _Append(vkit::VString& text, const char16_t* s) { text.StdForModify().append(s); }

// Appends a symbol, with a space before it when its first character would otherwise join
// the character before it into another symbol ("/" "/" into a comment, "-" ">" into a
// pointer, "*" "+" into an operator ...).
void _AppendSymbol(vkit::VString& text, const char16_t* s) {
  if (!text.IsEmpty()) {
    const char16_t before = text[text.GetLength() - 1], first = s[0];
    bool joins = false;
    switch (before) {
      case u'/': joins = first == u'/'; break;
      case u'-': joins = first == u'>'; break;
      case u'<': joins = first == u'>' || first == u'=' || first == u'<'; break;
      case u'>': joins = first == u'=' || first == u'>'; break;
      case u'*': joins = first == u'+' || first == u'/'; break;
      case u'^': joins = first == u'|'; break;
      case u'\\': joins = first == u'\\'; break;
      case u':': joins = first == u'='; break;
      case u'[': joins = first == u'['; break;
      case u']': joins = first == u']'; break;
      default: break;
    }
    if (joins) text.AppendUniChar(u' ');
  }
  _Append(text, s);
}

void _AppendTokenString(vkit::VString& text, const unsigned char* tokenString) {
  vkit::VString s;
  TokenStringToVString(tokenString, s);
  text.AppendString(s);
}

void _AppendCommandName(vkit::VString& text, sLONG command) {
  if (const ILanguageCatalogue* catalogue = GetLanguageCatalogue()) {
    vkit::VString name;
    catalogue->GetCommandName(command, name);
    text.AppendString(name);
  }
}

void _AppendReferenceNumbers(vkit::VString& text, const char16_t* marker, const champoper& token) {
  _Append(text, marker);
  text.AppendLong(token.Get<sWORD>(4));
  text.AppendUniChar(u':');
  text.AppendLong(token.Get<sWORD>(6));
}

// The table of a field token, by the field name rules; null when none is named.
const VDBQ7TableProxy* _FieldTable(const ICodeStructure* structure, const champoper& token,
                                   const VDBQ7TableProxy* defaultTable) {
  if (!structure) return nullptr;
  const sWORD tableNo = token.Get<sWORD>(4);
  if (tableNo < 0 || tableNo > structure->GetLastTableNo()) return nullptr;
  return tableNo == 0 ? defaultTable : structure->GetCritHandle(tableNo);
}

bool _FieldExists(const ICodeStructure* structure, const VDBQ7TableProxy* table, sWORD field) {
  return field >= 1 && field <= structure->GetFieldCount(table) && structure->HasField(table, field);
}

void _AppendFieldName(const VDBQ7TableProxy* defaultTable, const champoper& token, vkit::VString& text,
                      unsigned options) {
  const ICodeStructure* structure = GetCodeStructure();
  const VDBQ7TableProxy* table = _FieldTable(structure, token, defaultTable);
  if (!table) return;
  const bool virtualNames = (options & CTokens2Text::kVirtualNames) != 0;
  const sWORD field = token.Get<sWORD>(2);
  vkit::VString name;
  if (_FieldExists(structure, table, field))
    GetFieldNameWithCy(token, defaultTable, name, virtualNames);
  else
    structure->GetDecoratedTableName(table, virtualNames, name);
  if ((options & CTokens2Text::kQualifiedForm) && token.Get<sWORD>(6) == 0) {
    vkit::VString number(u":");
    number.AppendLong(token.Get<sWORD>(4));
    const vkit::VIndex bracket = name.GetLength() > 1 ? name.Find(vkit::VString(u"]"), 2) : 0;
    if (bracket > 0) name.StdForModify().insert(size_t(bracket - 1), number.Std());
    if (field != 0) {
      name.AppendUniChar(u':');
      name.AppendLong(field);
    }
  }
  text.AppendString(name);
}

void _AppendComment(const champoper& token, vkit::VString& text, unsigned options) {
  if (!(options & CTokens2Text::kNoCommentPrefix)) _Append(text, u"  //");
  const unsigned char* stored = token.StringAt(4);
  if (options & CTokens2Text::kContinuationOutput) {
    _AppendTokenString(text, stored);
    return;
  }
  std::string bytes(reinterpret_cast<const char*>(stored + 1), stored[0]);
  if (!bytes.empty() && bytes.front() == '/') bytes.insert(bytes.begin(), ' ');
  // A comment ending with a backslash would read back as a continued line.
  if (!bytes.empty() && bytes.back() == '\\') {
    if (bytes.size() >= 255) bytes.back() = ' ';
    else bytes.push_back(' ');
  }
  bytes.resize(UTF8CutLength(bytes, 255));
  vkit::VString s;
  s.FromUTF8(bytes);
  text.AppendString(s);
}

}  // namespace

CTokens2Text::CTokens2Text(FormulaHandle formula, const VDBQ7TableProxy* defaultTable, bool, bool qualified,
                           bool continuation)
    : fFormula(formula), fDefaultTable(defaultTable) {
  if (qualified) fOptions |= kQualifiedForm;
  if (continuation) fOptions |= kContinuationOutput;
  champoper first;
  short position = 0;
  getchamp(fFormula, &first, &position);
  fFirstKind = first.GetKind();
}

void CTokens2Text::SetVirtualStructMode(bool on) {
  if (on) fOptions |= kVirtualNames;
  else fOptions &= ~unsigned(kVirtualNames);
}

void CTokens2Text::GetText(vkit::VString& outText) {
  if (!fComputed) _Compute();
  outText = fPrefix;
  outText.AppendString(fText);
}

void CTokens2Text::_Compute() {
  fComputed = true;
  fOptions &= ~unsigned(kNoCommentPrefix);
  champoper previous;
  previous.SetKind(lastTokenConst);
  previous.SetFlags(0);
  champoper token;
  short position = 0;
  for (;;) {
    getchamp(fFormula, &token, &position);
    ChampOperToString(fDefaultTable, token, fText, fOptions, &previous);
    if (token.GetKind() == plusrien) break;
    if ((fOptions & kContinuationOutput) && (token.GetFlags() & kTokenFlagContinued) && !fPrefix.IsEmpty()) {
      fText.AppendString(fPrefix);
      fText.AppendUniChar(fPrefix.GetCPointer()[0]);
    }
    if (token.GetKind() == comment) fOptions |= kNoCommentPrefix;
    previous = token;
  }
}

void CTokens2Text::ChampOperToString(const VDBQ7TableProxy* defaultTable, const champoper& token,
                                     vkit::VString& ioText, unsigned options, const champoper* previous) {
  const uint8_t kind = token.GetKind();
  const vkit::VIndex start = ioText.GetLength();
  _AppendToken(defaultTable, token, ioText, options, previous);
  // A member name reads on through letters, digits, "$" and "_": a name written right
  // after it would join it.
  if (previous && previous->GetKind() == tokenMember && ioText.GetLength() > start &&
      IsECMAIdContinue(ioText[start]))
    ioText.StdForModify().insert(size_t(start), 1, u' ');
  if (kind != plusrien && (options & kContinuationOutput) && (token.GetFlags() & kTokenFlagContinued))
    _Append(ioText, u"\\\r");
}

void CTokens2Text::_AppendToken(const VDBQ7TableProxy* defaultTable, const champoper& token, vkit::VString& ioText,
                                unsigned options, const champoper* previous) {
  const uint8_t kind = token.GetKind();
  const bool qualified = (options & kQualifiedForm) != 0;
  if (const char16_t* symbol = _Symbol(kind)) {
    _AppendSymbol(ioText, symbol);
  } else if (IsKeywordKind(kind)) {
    if ((kind == tantque || kind == jusqua) && previous && previous->GetKind() == parend) ioText.AppendUniChar(u' ');
    if (const ILanguageCatalogue* catalogue = GetLanguageCatalogue()) {
      vkit::VString keyword;
      catalogue->GetKeyword(kind, keyword);
      ioText.AppendString(keyword);
    }
    ioText.AppendUniChar(u' ');
  } else {
    switch (kind) {
      case operation: {
        const uint8_t op = token.fBytes[2];
        if (op > kLastOperatorCode) break;
        const bool spaced = _IsSpacedOperator(op);
        if (spaced) ioText.AppendUniChar(u' ');
        _AppendSymbol(ioText, kOperatorSymbols[op]);
        if (spaced) ioText.AppendUniChar(u' ');
        break;
      }
      case fonction: {
        const sWORD command = token.Get<sWORD>(2);
        if (command <= 0) break;
        const vkit::VIndex before = ioText.GetLength();
        _AppendCommandName(ioText, command);
        if (qualified || ioText.GetLength() == before) {
          _Append(ioText, u":C");
          ioText.AppendLong(command);
        }
        break;
      }
      case constante: FormatConstantData(token, ioText); break;
      case xcritere: _AppendFieldName(defaultTable, token, ioText, options); break;
      case variab: _AppendTokenString(ioText, token.StringAt(2)); break;
      case localvar:
        ioText.AppendUniChar(u'$');
        _AppendTokenString(ioText, token.StringAt(2));
        break;
      case globglobvar:
        _Append(ioText, u"<>");
        _AppendTokenString(ioText, token.StringAt(2));
        break;
      case xproc:
        _AppendTokenString(ioText, token.StringAt(2));
        ioText.AppendUniChar(u' ');
        break;
      case parametre: {
        ioText.AppendUniChar(u'$');
        const sWORD number = token.Get<sWORD>(2);
        if (number != -1) ioText.AppendLong(number);
        break;
      }
      case externq7: {
        if (token.IsReferenceForm()) {
          vkit::VString name;
          if (const ICodeSymbols* symbols = GetCodeSymbols())
            symbols->GetPluginCommandName(token.Get<sWORD>(4), token.Get<sWORD>(6), name);
          if (name.IsEmpty() && !qualified) {
            // A reference that no longer resolves keeps its numbers, in the form the
            // parser reads back.
            name.AppendUniChar(0x2018);
            name.AppendLong(token.Get<sWORD>(4));
            name.AppendUniChar(u';');
            name.AppendLong(token.Get<sWORD>(6));
            name.AppendUniChar(0x2018);
          }
          ioText.AppendString(name);
          if (qualified) _AppendReferenceNumbers(ioText, u":P", token);
        } else {
          _AppendTokenString(ioText, token.StringAt(2));
        }
        ioText.AppendUniChar(u' ');
        break;
      }
      case comment: _AppendComment(token, ioText, options); break;
      case errchar:
      case codeSQL: _AppendTokenString(ioText, token.StringAt(4)); break;
      case xconstant: {
        if (token.IsReferenceForm()) {
          if (const ICodeSymbols* symbols = GetCodeSymbols()) {
            vkit::VString name;
            symbols->GetConstantName(token.Get<sWORD>(4), token.Get<sWORD>(6), name);
            ioText.AppendString(name);
          }
          if (qualified) _AppendReferenceNumbers(ioText, u":K", token);
        } else {
          _AppendTokenString(ioText, token.StringAt(2));
        }
        break;
      }
      case beginSQL: _AppendCommandName(ioText, kBeginSQLCommand); break;
      case endSQL: _AppendCommandName(ioText, kEndSQLCommand); break;
      case tokenMember:
        if (!previous || previous->GetKind() != pointeur) ioText.AppendUniChar(u'.');
        _AppendTokenString(ioText, token.StringAt(2));
        break;
      default: break;  // plusrien and the kinds that are never stored
    }
  }
}

int CTokens2Text::Oper2Style(const champoper& token, const champoper* next, const champoper* previous) {
  const uint8_t kind = token.GetKind();
  if (IsKeywordKind(kind)) return 6;
  switch (kind) {
    case fonction:
    case beginSQL:
    case endSQL: return 5;
    case xcritere: {
      if (token.Get<sWORD>(4) == 0) return 1;
      const ICodeStructure* structure = GetCodeStructure();
      const VDBQ7TableProxy* table = _FieldTable(structure, token, nullptr);
      return table && _FieldExists(structure, table, token.Get<sWORD>(2)) ? 1 : 2;
    }
    case variab: return 3;
    case xproc: return 4;
    case parametre: return 11;
    case externq7: return 7;
    case comment: return 9;
    case localvar: return 10;
    case errchar: return 8;
    case globglobvar: return 12;
    case xconstant: return 13;
    case codeSQL: return 14;
    case tokenMember: {
      if (next && next->GetKind() == pareng) return 16;
      if (previous && previous->GetKind() == fonction && previous->Get<sWORD>(2) == kDataStoreCommand) {
        const ICodeStructure* structure = GetCodeStructure();
        vkit::VString name;
        TokenStringToVString(token.StringAt(2), name);
        if (structure && structure->HasDataClass(name)) return 2;
      }
      return 15;
    }
    default: return 0;
  }
}

void GetFieldNameWithCy(const champoper& token, const VDBQ7TableProxy* defaultTable, vkit::VString& outName,
                        bool virtualNames) {
  outName.Clear();
  const ICodeStructure* structure = GetCodeStructure();
  const VDBQ7TableProxy* table = nullptr;
  sWORD field = 0;
  if (!structure || !structure->GetFieldFromCy(defaultTable, token, &table, &field) || !table) return;
  if (token.Get<sWORD>(4) == 0 && table == defaultTable)
    structure->GetFieldName(table, field, virtualNames, outName);
  else
    structure->GetDecoratedFieldName(table, field, virtualNames, outName);
}

}  // namespace q7
