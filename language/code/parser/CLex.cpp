#include "language/code/parser/CLex.h"

#include "language/code/tokens/TokenKinds.h"

namespace q7 {

namespace {

constexpr vkit::UniChar kCharPointer = 0x00BB;
constexpr vkit::UniChar kCharInterprocess = 0x25CA;
constexpr vkit::UniChar kCharTime = 0x2020;
constexpr vkit::UniChar kCharLeftString = 0x2264;
constexpr vkit::UniChar kCharRightString = 0x2265;

// Kinds after which "[" starts a table name (1) or a subscript (2).
bool _StartsOperand(uint8_t kind) {
  switch (kind) {
    case operation: case pareng: case virgule: case assigne: case plusrien: case leftbracket: case leftstring:
      return true;
    default:
      return false;
  }
}
bool _EndsOperand(uint8_t kind) {
  switch (kind) {
    case fonction: case xcritere: case parend: case variab: case xproc: case parametre: case rightbracket:
    case localvar: case globglobvar: case tokenMember: case tokenRightSubscript:
      return true;
    default:
      return false;
  }
}

}  // namespace

CLex::CLex(std::u16string_view text, bool databaseDotSyntax, OverrideObjectSyntax mode) {
  Reset(text, databaseDotSyntax, mode);
}

void CLex::Reset(std::u16string_view text, bool databaseDotSyntax, OverrideObjectSyntax mode) {
  fText = text;
  fPosition = 0;
  fContexts.clear();
  fLastSlot = 0;
  fLastKinds[0] = fLastKinds[1] = plusrien;
  fObjectSyntax = mode == kObjectSyntaxOn || (mode == kObjectSyntaxOfDatabase && databaseDotSyntax);
}

int CLex::GetChar(vkit::UniChar& out, int n) const {
  const int length = int(fText.size());
  int i = fPosition;
  while (i < length) {
    const vkit::UniChar u = fText[size_t(i)];
    if (u <= 4) {
      i += u + 2;
      continue;
    }
    if (n == 0) {
      out = u;
      return i + 1 - fPosition;
    }
    --n;
    ++i;
  }
  out = 0;
  return 0;
}

bool CLex::NextChar(vkit::UniChar& out) {
  const int count = GetChar(out, 0);
  if (count == 0) {
    fPosition = int(fText.size());
    return false;
  }
  fPosition += count;
  return true;
}

bool CLex::NextTokenChar(vkit::UniChar& out) {
  if (!NextChar(out)) return false;
  out = ToMacTokenChar(out);
  return true;
}

vkit::UniChar CLex::ToMacTokenChar(vkit::UniChar c) {
  vkit::UniChar next;
  GetChar(next, 0);
  switch (c) {
    case u'-':
      if (next == u'>') {
        Forward(1);
        return kCharPointer;
      }
      break;
    case u'<':
      if (next == u'>') {
        Forward(1);
        return kCharInterprocess;
      }
      break;
    case u'?':
      if (next != u'+' && next != u'-' && next != u'?') return kCharTime;
      break;
    case u'[':
      if (next == u'[') {
        Forward(1);
        return kCharLeftString;
      }
      break;
    case u']':
      if (next == u']' && (!fObjectSyntax || IsInnermostContext(kCharacterReference))) {
        Forward(1);
        return kCharRightString;
      }
      break;
    default: break;
  }
  return c;
}

void CLex::Forward(int n) {
  vkit::UniChar c;
  while (n-- > 0 && NextChar(c)) {
  }
}

bool CLex::IsIdentifierSeparator(vkit::UniChar c, int k) const {
  switch (c) {
    case 0: case u'"': case u'#': case u'$': case u'%': case u'&': case u'(': case u')': case u'*': case u'+':
    case u'-': case u'/': case u';': case u'<': case u'=': case u'>': case u'?': case u'\\': case u'^':
    case u'`': case u'{': case u'|': case u'}': case u'~':
    case 0x00A5: case 0x00A7: case 0x00B1: case 0x00BB: case 0x2018: case 0x2020: case 0x2264: case 0x2265:
    case 0x25CA:
      return true;
    case u':': {
      vkit::UniChar next;
      GetChar(next, k + 1);
      return next == u'=';
    }
    case u'[': {
      if (fObjectSyntax) return true;
      vkit::UniChar next;
      GetChar(next, k + 1);
      return next == u'[';
    }
    case u']': {
      vkit::UniChar next;
      GetChar(next, k + 1);
      return next == u']';
    }
    default:
      return false;
  }
}

int CLex::AcceptTableOrSbscript() const {
  const uint8_t latest = GetLatestKind();
  if (_StartsOperand(latest)) return 1;
  if (_EndsOperand(latest)) return 2;
  if (latest == pointeur) {
    const uint8_t previous = GetPreviousKind();
    if (_StartsOperand(previous) || previous == rightstring) return 1;
    if (_EndsOperand(previous) || previous == pointeur) return 2;
  }
  return 0;
}

int32_t GetOperFromString(CLex& lex, vkit::UniChar c) {
  vkit::UniChar next;
  lex.GetChar(next, 0);
  int32_t code = c;
  switch (c) {
    case u':': if (next == u'=') code = kOperAssign; break;
    case u'*':
      if (next == u'+') code = kOperStarPlus;
      else if (next == u'/') code = kOperStarSlash;
      break;
    case u'-': if (next == u'>') code = kOperPointer; break;
    case u'<':
      if (next == u'=') {
        code = kOperLessEqual;
      } else if (next == u'<') {
        vkit::UniChar after;
        lex.GetChar(after, 1);
        if (after != u'>') code = kOperShiftLeft;
      }
      break;
    case u'>':
      if (next == u'=') code = kOperGreaterEqual;
      else if (next == u'>') code = kOperShiftRight;
      break;
    case u'^': if (next == u'|') code = kOperBitOr; break;
    case u'\\':
      if (next == u'\\') code = kOperShiftLeft;
      else return kOperIntDivide;  // a lone backslash: nothing more consumed
      break;
    case u'?':
    case 0x2020:
      if (next == u'+') code = kOperBitSet;
      else if (next == u'-') code = kOperBitClear;
      else if (next == c) code = kOperBitTest;
      break;
    case u'/': if (next == u'/') code = kOperComment; break;
    default: break;
  }
  if (code != c) lex.Forward(1);
  return code;
}

}  // namespace q7
