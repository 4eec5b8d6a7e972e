// Characters of a text cell (kinds 0 string, 2 legacy text, 24 fixed-length string, 33
// Unicode text), counted from 1: UTF-16 code units in Unicode mode, bytes of the Mac
// code page otherwise (a Unicode text then goes through a legacy text of at most 32000
// bytes). Results are the EDataSourceError codes.
#pragma once

#include "language/values/cell/ChampVar.h"
#include "language/values/cell/DataSourceError.h"

namespace q7 {

int GetCVCharLength(const champvar& text, sLONG& outLength, bool unicode);
// out (not freed first) becomes a one-character Unicode text (Unicode mode) or a
// one-byte short string; outside 1 to the length -7, with an empty short string in
// byte mode and an undefined cell in Unicode mode.
int GetCVIndexedChar(const champvar& text, sLONG index, champvar& out, bool unicode);
// Replaces character index by the first character of value; -8 for an empty value.
int SetCVIndexedChar(champvar& text, sLONG index, const champvar& value, bool unicode);

}  // namespace q7
