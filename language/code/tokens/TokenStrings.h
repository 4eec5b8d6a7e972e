// Token strings: a length byte and at most 255 bytes, UTF-8 in memory and Mac Roman in
// packed code of older versions. Texts are always cut on character boundaries.
#pragma once

#include <cstddef>
#include <string_view>

#include "language/code/tokens/TokenFormula.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// The length of the longest prefix of a UTF-8 text, at most maxBytes long, that ends on
// a character boundary.
size_t UTF8CutLength(std::string_view utf8, size_t maxBytes);

// The text in UTF-8 after the length byte, at most outSize - 1 (and 255) bytes; returns
// the length byte written.
uint8_t VStringToTokenString(const vkit::VString& text, unsigned char* out, size_t outSize);
// The token string decoded from UTF-8 (the text is replaced).
void TokenStringToVString(const unsigned char* tokenString, vkit::VString& text);

// Converters between the two encodings (Mac Roman through the application's converter).
// The result is written after out's length byte within outSize bytes; the length byte is
// set only on success. A result longer than the room is cut on a character boundary.
using TokenStringConverter = bool (*)(const unsigned char* in, unsigned char* out, size_t outSize);
bool MacPStringToUTF8(const unsigned char* in, unsigned char* out, size_t outSize);
bool MacPStringFromUTF8(const unsigned char* in, unsigned char* out, size_t outSize);

// Applies a converter to every token string of the formula in place; a null formula is
// left alone. Strings of plain ASCII, reference-form tokens and member names are never
// touched; a string that cannot be converted, or a formula that cannot grow, keeps its
// bytes. The version word is not changed.
void ConvertTokenStrings(FormulaHandle formula, TokenStringConverter converter);
// Converts one token string in place; *position (just past the token holding it) and the
// formula's length follow the change of size.
void ConvertTokenString(FormulaHandle formula, short* position, unsigned char* tokenString,
                        TokenStringConverter converter);
void ConvertAsciiFormulaToUnicode(FormulaHandle formula);
void ConvertUnicodeFormulaToAscii(FormulaHandle formula);

}  // namespace q7
