// Small texts of values for display and editing: hexadecimal dumps, visible control
// characters, integers typed in decimal or hexadecimal, percentages.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// Two upper-case digits a byte; a space between bytes, a line feed after every 16th.
// out is cleared when it cannot be sized. Always true.
bool EncodeAscii(const void* bytes, sLONG count, vkit::VString& out);
// Backslash, line feed, carriage return, tab, form feed and vertical tab become
// backslash sequences, in place.
void EscapeControlChars(vkit::VString& text);
// "0x"/"0X" followed by hexadecimal digits, else decimal.
sLONG EvalIntHexa(const vkit::VString& text);
// part × 100 / total truncated (0 for a total of 0), also put in decimal into out.
sLONG Percentage(uint64_t part, uint64_t total, vkit::VString* out);

}  // namespace q7
