#include "language/code/tokens/TokenStrings.h"

#include <cstring>
#include <string>

#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyScript.h"

namespace q7 {

namespace {

constexpr size_t kMaxTokenString = 255;
// Mac Roman script number.
constexpr vkit::sLONG kRomanScript = 0;

size_t _Room(size_t outSize) { return outSize == 0 ? 0 : (outSize - 1 < kMaxTokenString ? outSize - 1 : kMaxTokenString); }

bool _IsPlainASCII(const unsigned char* tokenString) {
  for (int i = 1; i <= tokenString[0]; ++i)
    if (tokenString[i] >= 0x80) return false;
  return true;
}

// Offset within the token of its convertible string, or 0.
int _ConvertibleStringOffset(const champoper& token) {
  switch (token.GetKind()) {
    case constante:
      return token.GetSubtype() == kCV_String ? 4 : token.GetSubtype() == kCV_StrFix ? 6 : 0;
    case variab:
    case xproc:
    case localvar:
    case globglobvar: return 2;
    case externq7:
    case xconstant: return token.IsReferenceForm() ? 0 : 2;
    case comment:
    case errchar:
    case codeSQL: return 4;
    default: return 0;
  }
}

}  // namespace

size_t UTF8CutLength(std::string_view utf8, size_t maxBytes) {
  if (utf8.size() <= maxBytes) return utf8.size();
  size_t n = maxBytes;
  while (n > 0 && (uint8_t(utf8[n]) & 0xC0) == 0x80) --n;
  return n;
}

uint8_t VStringToTokenString(const vkit::VString& text, unsigned char* out, size_t outSize) {
  if (outSize == 0) return 0;
  const std::string utf8 = text.ToUTF8();
  const size_t n = UTF8CutLength(utf8, _Room(outSize));
  std::memcpy(out + 1, utf8.data(), n);
  out[0] = uint8_t(n);
  return uint8_t(n);
}

void TokenStringToVString(const unsigned char* tokenString, vkit::VString& text) {
  text.FromUTF8(std::string_view(reinterpret_cast<const char*>(tokenString + 1), tokenString[0]));
}

bool MacPStringToUTF8(const unsigned char* in, unsigned char* out, size_t outSize) {
  const VUniToMacConverter* converter = GetUniToMacConverter(kRomanScript);
  if (!converter || outSize == 0) return false;
  vkit::UniChar units[2 * 256];
  const unsigned char* input = in + 1;
  vkit::UniChar* output = units;
  if (!converter->Mac2Uni(input, output, units + 2 * 256, in[0])) return false;
  const std::string utf8 = vkit::VString(units, vkit::VIndex(output - units)).ToUTF8();
  const size_t n = UTF8CutLength(utf8, _Room(outSize));
  std::memcpy(out + 1, utf8.data(), n);
  out[0] = uint8_t(n);
  return true;
}

bool MacPStringFromUTF8(const unsigned char* in, unsigned char* out, size_t outSize) {
  const VUniToMacConverter* converter = GetUniToMacConverter(kRomanScript);
  if (!converter || outSize == 0) return false;
  vkit::VString text;
  TokenStringToVString(in, text);
  vkit::VIndex count = text.GetLength() < 512 ? text.GetLength() : 512;
  // Never split a surrogate pair at the cut.
  if (count == 512 && (text.GetCPointer()[511] & 0xFC00) == 0xD800) --count;
  const vkit::UniChar* input = text.GetCPointer();
  unsigned char* output = out + 1;
  // Running out of room cuts the text after the last whole character.
  converter->Uni2Mac(input, output, out + 1 + _Room(outSize), count);
  out[0] = uint8_t(output - (out + 1));
  return true;
}

void ConvertTokenString(FormulaHandle formula, short* position, unsigned char* tokenString,
                        TokenStringConverter converter) {
  if (tokenString[0] == 0 || _IsPlainASCII(tokenString)) return;
  unsigned char converted[256];
  if (!converter(tokenString, converted, sizeof converted)) return;
  const int oldField = TokenStringFieldSize(tokenString[0]);
  const int newField = TokenStringFieldSize(converted[0]);
  const int length = GetFormulaLength(formula);
  const int offset = int(tokenString - GetFormulaBytes(formula));
  const int restStart = offset + oldField;
  const int restSize = kFormulaHeaderSize + length - restStart;
  if (restSize < 0) return;
  const int delta = newField - oldField;
  if (delta > 0) {
    if (length + delta > kMaxTokenAreaLength) return;
    const int needed = kFormulaHeaderSize + length + delta;
    char** block = reinterpret_cast<char**>(formula);
    if (GetHandleSize(block) < needed && sethsize(block, needed) != 0) return;
  }
  uint8_t* bytes = GetFormulaBytes(formula);  // the block may have moved
  if (delta != 0) std::memmove(bytes + restStart + delta, bytes + restStart, size_t(restSize));
  std::memset(bytes + offset, 0, size_t(newField));
  std::memcpy(bytes + offset, converted, size_t(converted[0]) + 1);
  SetFormulaLength(formula, sWORD(length + delta));
  *position = short(*position + delta);
}

void ConvertTokenStrings(FormulaHandle formula, TokenStringConverter converter) {
  if (!formula) return;
  // A header that claims more than its block holds is not converted in place.
  if (GetFormulaLength(formula) != GetReadableTokenLength(formula)) return;
  short position = 0;
  for (;;) {
    const short start = position;
    const champoper* token;
    get2champ(formula, &token, &position);
    if (token->GetKind() == plusrien) break;
    if (const int offset = _ConvertibleStringOffset(*token))
      ConvertTokenString(formula, &position, GetFormulaBytes(formula) + kFormulaHeaderSize + start + offset,
                         converter);
  }
}

void ConvertAsciiFormulaToUnicode(FormulaHandle formula) { ConvertTokenStrings(formula, MacPStringToUTF8); }

void ConvertUnicodeFormulaToAscii(FormulaHandle formula) { ConvertTokenStrings(formula, MacPStringFromUTF8); }

}  // namespace q7
