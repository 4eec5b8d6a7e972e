// Names in source text: reading them, and resolving them to tokens.
#include <unicode/uchar.h>

#include <cstring>

#include "language/code/parser/ACommandEnabler.h"
#include "language/code/parser/CParser.h"
#include "language/code/parser/EcmaIdentifier.h"
#include "language/code/parser/PluginReferences.h"
#include "language/code/tokens/ICodeStructure.h"
#include "language/code/tokens/ICodeSymbols.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "language/values/numbers/NumberParsing.h"

namespace q7 {

namespace {

constexpr vkit::UniChar kCharInterprocess = 0x25CA;
constexpr vkit::UniChar kCharPluginMark = 0x2018;
// Commands whose names are the embedded SQL block's keywords.
constexpr sLONG kBeginSQLCommand = 948;
constexpr sLONG kEndSQLCommand = 949;
// Longest variable name kept, in characters.
constexpr vkit::VIndex kMaxVariableName = 31;
// A plug-in reference holds at most this many characters.
constexpr vkit::VIndex kMaxPluginReference = 80;

bool _IsDigit(vkit::UniChar c) { return c >= u'0' && c <= u'9'; }

bool _IsWhite(vkit::UniChar c) { return c == u' ' || c == u'\t' || c == 0x00A0 || u_isUWhiteSpace(c); }

// The number written after the last ":" of a text (digits only, at most 65536), else 0;
// `outFound` tells whether the text has a ":".
int _NumberAfterLastColon(std::u16string_view text, bool* outFound = nullptr) {
  const size_t colon = text.rfind(u':');
  if (outFound) *outFound = colon != std::u16string_view::npos;
  if (colon == std::u16string_view::npos) return 0;
  const std::u16string_view digits = text.substr(colon + 1);
  if (digits.empty()) return 0;
  int value = 0;
  for (vkit::UniChar c : digits) {
    if (!_IsDigit(c)) return 0;
    value = value * 10 + (c - u'0');
    if (value > 65536) return 0;
  }
  return value;
}

// A name cut to the longest variable name, on a character boundary.
std::u16string_view _VariableName(const vkit::VString& name) {
  size_t length = size_t(name.GetLength());
  if (length > size_t(kMaxVariableName)) {
    length = size_t(kMaxVariableName);
    const vkit::UniChar last = name[vkit::VIndex(length) - 1];
    if (last >= 0xD800 && last <= 0xDBFF) --length;
  }
  return name.View().substr(0, length);
}

void _KindToken(champoper& token, uint8_t kind) {
  std::memset(token.fBytes, 0, sizeof token.fBytes);
  token.SetKind(kind);
}

bool _StartsWithNoCase(std::u16string_view text, const vkit::VString& word) {
  if (word.IsEmpty() || text.size() < size_t(word.GetLength())) return false;
  for (vkit::VIndex i = 0; i < word.GetLength(); ++i)
    if (u_foldCase(text[size_t(i)], U_FOLD_CASE_DEFAULT) != u_foldCase(word[i], U_FOLD_CASE_DEFAULT)) return false;
  return true;
}

}  // namespace

void CParser::_StringToken(champoper& token, uint8_t kind, std::u16string_view text) {
  // Through the parser's reused buffer: names cost no allocation.
  _ToUTF8(text, fUTF8);
  const size_t n = UTF8CutLength(fUTF8, 255);
  std::memset(token.fBytes, 0, 4);
  token.SetKind(kind);
  token.fBytes[2] = uint8_t(n);
  std::memcpy(token.fBytes + 3, fUTF8.data(), n);
  token.fBytes[3 + n] = 0;  // the padding byte of an odd-sized string
}

sWORD ParsePositiveInteger(const vkit::UniChar* begin, const vkit::UniChar* end) {
  if (!begin || begin >= end) return 0;
  int value = 0;
  for (const vkit::UniChar* p = begin; p < end; ++p) {
    if (!_IsDigit(*p)) return 0;
    value = value * 10 + (*p - u'0');
    if (value > 65536) return 0;
  }
  return sWORD(uint16_t(value));
}

void CParser::_LoadSQLKeywords() const {
  if (fSQLKeywordsLoaded) return;
  fSQLKeywordsLoaded = true;
  if (!fCatalogue) return;
  fCatalogue->GetCommandName(kBeginSQLCommand, fSQLBegin);
  fCatalogue->GetCommandName(kEndSQLCommand, fSQLEnd);
}

bool CParser::IsSQLIdentifier(std::u16string_view text, uint8_t* outKind, int* outLength, bool* outAlone) const {
  _LoadSQLKeywords();
  size_t start = 0;
  while (start < text.size() && _IsWhite(text[start])) ++start;
  text.remove_prefix(start);
  const vkit::VString* keyword = nullptr;
  if (_StartsWithNoCase(text, fSQLBegin)) {
    *outKind = beginSQL;
    keyword = &fSQLBegin;
  } else if (_StartsWithNoCase(text, fSQLEnd)) {
    *outKind = endSQL;
    keyword = &fSQLEnd;
  } else {
    return false;
  }
  *outLength = int(keyword->GetLength());
  if (outAlone) {
    *outAlone = true;
    for (vkit::UniChar c : text.substr(size_t(keyword->GetLength())))
      if (!_IsWhite(c)) *outAlone = false;
  }
  return true;
}

const VDBQ7TableProxy* CParser::_Table(sLONG table) const {
  if (table == 0) return fDefaultTable;
  return fStructure ? fStructure->GetCritHandle(table) : nullptr;
}

sLONG CParser::_FindTableNo(const vkit::VString& name) const {
  if (!fStructure || name.IsEmpty()) return 0;
  return fStructure->FindTableNoByName(name, fVirtualStructure);
}

sWORD CParser::_FindFieldNo(sLONG table, const vkit::VString& name) const {
  const VDBQ7TableProxy* proxy = _Table(table);
  if (!fStructure || !proxy || name.IsEmpty()) return 0;
  return fStructure->FindFieldNoByName(proxy, name, fVirtualStructure);
}

void CParser::_StoreIdentifier(vkit::UniChar c) {
  enum { kPlain, kLocal, kInterprocess } mode = kPlain;
  fName.Clear();
  bool numeric = false;
  if (c == u'$') {
    mode = kLocal;
  } else if (c == kCharInterprocess) {
    mode = kInterprocess;
  } else {
    numeric = _IsDigit(c) || c == fDecimalSeparator || c == fSystemSeparator;
    if (c == fSystemSeparator && fInternational && !_IsDigit(c)) c = u'.';
    fName.AppendUniChar(c);
  }
  if (fObjectSyntax && c == u'[' && fLex->AcceptTableOrSbscript() == 2) {
    _StoreSimple(tokenLeftSubscript);
    return;
  }
  const bool bracketed = c == u'[';
  bool tableResolved = false;
  int exponents = numeric && (c == u'e' || c == u'E') ? 1 : 0;
  vkit::UniChar stopper = 0;
  for (;;) {
    vkit::UniChar ch;
    if (fLex->GetChar(ch, 0) == 0) break;
    bool stop = fLex->IsIdentifierSeparator(ch, 0);
    if (stop && numeric && (ch == u'+' || ch == u'-') && exponents == 1 && !fName.IsEmpty()) {
      const vkit::UniChar last = fName[fName.GetLength() - 1];
      if (last == u'e' || last == u'E') stop = false;
    }
    if (!stop && fObjectSyntax) {
      if ((ch == u'.' && !numeric) || ch == u'[') {
        stop = true;
      } else if (ch == u']') {
        if (bracketed && !tableResolved) {
          if (fLex->AcceptTableOrSbscript() == 1) {
            const std::u16string_view name = fName.View().substr(1);
            const vkit::VString tableName(name.substr(0, name.find(u':')));
            fName.AppendUniChar(u']');
            fLex->Forward(1);
            if (_FindTableNo(tableName) == 0) break;
            tableResolved = true;
            continue;
          }
        } else {
          stop = true;
        }
      }
    }
    if (stop) {
      stopper = ch;
      break;
    }
    if (numeric && ch == fSystemSeparator && fInternational && !_IsDigit(ch)) ch = u'.';
    if (ch == u'e' || ch == u'E') ++exponents;
    fName.AppendUniChar(ch);
    fLex->Forward(1);
  }
  fName.RemoveWhiteSpaces();

  champoper token;
  switch (mode) {
    case kLocal: {
      bool digits = !fName.IsEmpty();
      uint32_t number = 0;
      for (vkit::UniChar d : fName.View()) {
        if (!_IsDigit(d)) {
          digits = false;
          break;
        }
        if (number <= 32767) number = number * 10 + uint32_t(d - u'0');
      }
      if (digits && number > 32767) {
        // A parameter number must fit its signed 16-bit field: a larger one would read
        // back as another parameter.
        vkit::VString text(u"$");
        text.AppendString(fName);
        _SetErrorToken(token, text);
      } else if (digits || fName.IsEmpty()) {
        _KindToken(token, parametre);
        token.Set<sWORD>(2, digits ? sWORD(number) : (stopper == u'{' ? -1 : 0));
      } else {
        _StringToken(token, localvar, _VariableName(fName));
      }
      break;
    }
    case kInterprocess: _StringToken(token, globglobvar, _VariableName(fName)); break;
    case kPlain: {
      if (fName.IsEmpty()) return;
      _GuessIdentifier(fName, token);
      break;
    }
  }
  _StoreChampOper(token);
  if (fObjectSyntax && stopper == u']' && fLex->IsInnermostContext(CLex::kSubscript)) {
    fLex->Forward(1);
    _StoreSimple(tokenRightSubscript);
  }
}

void CParser::_GuessIdentifier(const vkit::VString& name, champoper& token) {
  const std::u16string_view view = name.View();
  if (view.find(u'\'') != std::u16string_view::npos) {
    if (!_GuessSubtablePath(name, token)) _SetErrorToken(token, name);
    return;
  }
  if (view.find(u'[') != std::u16string_view::npos) {
    sLONG table = 0;
    sWORD field = 0;
    if (!_GetFieldReference(name, &table, &field)) {
      _SetErrorToken(token, name);
      return;
    }
    _KindToken(token, xcritere);
    token.Set<sWORD>(2, field);
    token.Set<sWORD>(4, sWORD(table));
    return;
  }
  // 1. a field of the default table
  if (fDefaultTable) {
    if (const sWORD field = _FindFieldNo(0, name)) {
      _KindToken(token, xcritere);
      token.Set<sWORD>(2, field);
      token.Set<sWORD>(4, fFullyQualified && fStructure ? sWORD(fStructure->GetTableNo(fDefaultTable)) : 0);
      return;
    }
  }
  // 2. the keywords of an embedded SQL block
  uint8_t kind;
  int length;
  bool alone = false;
  if (IsSQLIdentifier(view, &kind, &length, &alone) && alone) {
    _KindToken(token, kind);
    return;
  }
  // 3. qualified forms
  if (_ParseTokenInIdentifier(name, token)) return;
  // 4. too long for any name
  if (name.GetLength() > 255) {
    _SetErrorToken(token, name);
    fStatus = kParseNameRejected;
    return;
  }
  // 5. commands
  if (fCatalogue) {
    if (const sLONG command = fCatalogue->FindCommandByName(name)) {
      if (fEnabler && !fEnabler->IsCmdEnabled(command)) {
        _SetErrorToken(token, name);
      } else {
        _KindToken(token, fonction);
        token.Set<sWORD>(2, sWORD(command));
      }
      return;
    }
  }
  // 6. project methods
  if (_FindProjectMethod(name, token)) return;
  // 7. plug-in commands
  if (fDatabase) {
    if (const sLONG command = fDatabase->FindPluginCommandByName(name)) {
      if (fEnabler) {
        _SetErrorToken(token, name);
      } else {
        _KindToken(token, externq7);
        calcexterntoken(fDatabase, token.fBytes + 2, command);
      }
      return;
    }
  }
  // 8. keywords
  if (fCatalogue && fCatalogue->FindKeyword(name, &kind)) {
    _KindToken(token, kind);
    return;
  }
  // 9. constants
  std::memset(token.fBytes, 0, sizeof token.fBytes);
  if (VQ7ConstantsManager::Get()->BuildTokenFromName(name, token.fBytes)) return;
  // 10. numbers
  const vkit::UniChar first = view[0];
  if ((_IsDigit(first) || first == fDecimalSeparator) && ValidStringNumber(view, true, fDecimalSeparator)) {
    _KindToken(token, constante);
    if (view.size() >= 2 && view[0] == u'0' && (view[1] == u'x' || view[1] == u'X')) {
      uint32_t value = 0;
      for (vkit::UniChar h : view.substr(2))
        value = (value << 4) | uint32_t(h <= u'9' ? h - u'0' : (h | 0x20) - u'a' + 10);
      token.fBytes[2] = kCV_Long;
      token.fBytes[3] = 1;
      token.Set<sLONG>(4, sLONG(value));
    } else {
      token.fBytes[2] = kCV_Real;
      token.Set<double>(4, EvalReal(name, fDecimalSeparator));
    }
    return;
  }
  // 11. too long for a variable
  if (name.GetLength() >= 32) {
    _SetErrorToken(token, name);
    fStatus = kParseNameRejected;
    return;
  }
  // 12. a process variable
  _StringToken(token, variab, name.View());
}

bool CParser::_FindProjectMethod(const vkit::VString& name, champoper& token) {
  if (!fDatabase) return false;
  ICodeSymbols::MethodInfo info;
  if (!fDatabase->FindProjectMethod(name, info)) return false;
  if (!info.fVisible && !fIncludeInvisibleMethods) return false;
  if (fWebMethodsOnly && !info.fPublishedWeb) return false;
  if (name.GetLength() > kMaxVariableName || (fEnabler && !fEnabler->IsMethodEnabled(name))) {
    _SetErrorToken(token, name);
    fStatus = kParseNameRejected;
    return true;
  }
  _StringToken(token, xproc, info.fName.View());
  return true;
}

bool CParser::_GetFieldReference(const vkit::VString& name, sLONG* outTable, sWORD* outField) {
  const std::u16string_view view = name.View();
  const size_t open = view.find(u'[');
  if (open == std::u16string_view::npos) {
    *outTable = 0;
    *outField = _FindFieldNo(0, name);
    return *outField != 0;
  }
  const size_t close = view.find(u']');
  if (open != 0 || close == std::u16string_view::npos) {
    fStatus = kParseBadFieldReference;
    return false;
  }
  const std::u16string_view tablePart = view.substr(1, close - 1);
  sLONG table = _NumberAfterLastColon(tablePart);
  if (table > 0 && (!fStructure || table > fStructure->GetLastTableNo())) table = 0;
  if (table > 0 && !fStructure->GetCritHandle(table)) table = 0;
  if (table == 0) table = _FindTableNo(vkit::VString(tablePart));
  if (table == 0) return false;
  const VDBQ7TableProxy* proxy = fStructure->GetCritHandle(table);
  if (!proxy) return false;
  *outTable = table;
  const std::u16string_view fieldPart = view.substr(close + 1);
  if (fieldPart.empty()) {
    *outField = 0;
    return true;
  }
  bool hasColon = false;
  const int number = _NumberAfterLastColon(fieldPart, &hasColon);
  if (hasColon && number >= 1 && number <= fStructure->GetFieldCount(proxy)) {
    *outField = sWORD(number);
    return true;
  }
  *outField = fStructure->FindFieldNoByName(proxy, vkit::VString(fieldPart), fVirtualStructure);
  return *outField != 0;
}

bool CParser::_GuessSubtablePath(const vkit::VString& name, champoper& token) {
  if (!fStructure) return false;
  std::vector<vkit::VString> parts;
  name.GetSubStrings(u'\'', parts, true, false);
  if (parts.size() < 2) return false;
  sLONG table = 0;
  sWORD field = 0;
  if (!_GetFieldReference(parts[0], &table, &field) || field == 0) return false;
  const VDBQ7TableProxy* current = fStructure->GetSubtable(_Table(table), field);
  if (!current) return false;
  constexpr size_t kMaxDepth = 127;
  sWORD path[kMaxDepth];
  size_t depth = 0;
  for (size_t i = 1; i < parts.size(); ++i) {
    const bool last = i + 1 == parts.size();
    const sWORD f = fStructure->FindFieldNoByName(current, parts[i], fVirtualStructure);
    if (f == 0) {
      if (last) return false;
      continue;
    }
    if (depth == kMaxDepth) return false;
    path[depth++] = f;
    const VDBQ7TableProxy* sub = fStructure->GetSubtable(current, f);
    if (last) {
      if (sub) return false;
    } else {
      if (!sub) return false;
      current = sub;
    }
  }
  if (depth == 0) return false;
  _KindToken(token, xcritere);
  token.Set<sWORD>(2, field);
  token.Set<sWORD>(4, sWORD(table));
  token.Set<sWORD>(6, sWORD(depth));
  for (size_t i = 0; i < depth; ++i) token.Set<sWORD>(8 + 2 * int(i), path[i]);
  return true;
}

bool CParser::_ParseTokenInIdentifier(const vkit::VString& name, champoper& token) {
  const std::u16string_view view = name.View();
  const size_t last = view.rfind(u':');
  if (last == std::u16string_view::npos) return false;
  const std::u16string_view after = view.substr(last + 1);
  if (!after.empty() && after[0] == u'C') {
    int command = 0;
    for (vkit::UniChar c : after.substr(1)) {
      if (!_IsDigit(c)) {
        command = 0;
        break;
      }
      command = command * 10 + (c - u'0');
      if (command > 65536) {
        command = 0;
        break;
      }
    }
    if (command == 0 || !fCatalogue || command > fCatalogue->GetCommandCount()) return false;
    if (fEnabler && !fEnabler->IsCmdEnabled(command)) {
      _SetErrorToken(token, name);
    } else {
      _KindToken(token, fonction);
      token.Set<sWORD>(2, sWORD(command));
    }
    return true;
  }
  const int second = _NumberAfterLastColon(view);
  if (second == 0 || last == 0) return false;
  const std::u16string_view before = view.substr(0, last);
  const size_t previous = before.rfind(u':');
  if (previous == std::u16string_view::npos || previous + 1 >= before.size()) return false;
  const vkit::UniChar letter = before[previous + 1];
  if (letter != u'P' && letter != u'K') return false;
  const std::u16string_view digits = before.substr(previous + 2);
  const sWORD first = ParsePositiveInteger(digits.data(), digits.data() + digits.size());
  if (first == 0) return false;
  _KindToken(token, letter == u'P' ? externq7 : xconstant);
  SetReferencePayload(token.fBytes + 2, first, sWORD(uint16_t(second)));
  return true;
}

bool CParser::_TryParseEcmaId(vkit::UniChar c) const { return IsECMAIdStart(c); }

void CParser::_StoreObjectMember() {
  fName.Clear();
  vkit::UniChar ch;
  if (fLex->GetChar(ch, 0) != 0 && IsECMAIdStart(ch)) {
    do {
      fName.AppendUniChar(ch);
      fLex->Forward(1);
    } while (fLex->GetChar(ch, 0) != 0 && IsECMAIdContinue(ch));
  }
  _ToUTF8(fName.View(), fUTF8);
  if (fName.IsEmpty() || fUTF8.size() > 255) {
    // No name, or one too long for a token: kept as text.
    vkit::VString text(u".");
    text.AppendString(fName);
    champoper token;
    _SetErrorToken(token, text);
    _StoreChampOper(token);
    return;
  }
  champoper token;
  _StringToken(token, tokenMember, fName.View());
  _StoreChampOper(token);
  if (fLex->GetChar(ch, 0) != 0 && ch == u'[') {
    fLex->Forward(1);
    vkit::UniChar next;
    if (fLex->GetChar(next, 0) != 0 && next == u'[') {
      fLex->Forward(1);
      _StoreSimple(leftstring);
    } else {
      _StoreSimple(tokenLeftSubscript);
    }
  }
}

void CParser::_StoreExternal() {
  fText.Clear();
  vkit::UniChar c;
  while (fText.GetLength() < kMaxPluginReference && fLex->NextChar(c)) {
    if (c == kCharPluginMark) break;
    fText.AppendUniChar(c);
  }
  if (fText.GetLength() >= kMaxPluginReference) {
    vkit::UniChar next;
    if (fLex->GetChar(next, 0) != 0 && next == kCharPluginMark) fLex->Forward(1);
  }
  champoper token;
  std::memset(token.fBytes, 0, sizeof token.fBytes);
  const bool constant = calctoeknextname(token.fBytes + 2, fText);
  token.SetKind(constant ? xconstant : externq7);
  _StoreChampOper(token);
}

}  // namespace q7
