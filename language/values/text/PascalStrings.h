// Byte operations on Pascal strings (a length byte, then up to 255 bytes of legacy text).
// None of them allocates.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

using PStr = unsigned char*;
using ConstPStr = const unsigned char*;

// Removes count bytes from the 1-based position; a count past the end is cut.
void pstrdelete(PStr pstr, short position, short count);
// memcmp of the common part, else the difference of the lengths.
int pstrcmp(ConstPStr a, ConstPStr b);
// dest = a followed by b, cut at 255 bytes; dest may be a or b.
void pstrconcat(PStr dest, ConstPStr a, ConstPStr b);
// 1-based position of the first occurrence of pattern; 0 when absent; 1 for an empty one.
int pstrpos(ConstPStr pattern, ConstPStr pstr);
// dest = count bytes of source from the 1-based start, cut at the source's end and at
// destSize - 1 bytes; a start past the end gives an empty string. dest may overlap source.
void p2cCopy(PStr dest, short destSize, ConstPStr source, int start, int count);
// dest = the concatenation of the pieces up to the marker -1: a value below 256 is one
// character of that code, any other a Pascal string (passed as its address). Pieces are
// appended while the text stays below size bytes, the last one cut to fit. dest may be
// one of the pieces. The pieces travel as pointer-sized integers, so that characters and
// addresses share one list without the undefined reads of a C variable argument list.
void p2cConcatList(PStr dest, int size, const intptr_t* pieces, size_t count);
inline intptr_t P2CPiece(int c) { return c; }
inline intptr_t P2CPiece(ConstPStr p) { return reinterpret_cast<intptr_t>(p); }
template <class... Pieces>
void p2cConcat(PStr dest, int size, Pieces... pieces) {
  const intptr_t list[] = {P2CPiece(pieces)..., -1};
  p2cConcatList(dest, size, list, sizeof...(pieces) + 1);
}
// A Pascal string into a zero-terminated string in place.
void p2cStr(unsigned char* string);
// A zero-terminated string into a Pascal string in place (at most 255 bytes); its length.
int c2pStr(char* string);
// Copies a zero-terminated string into a Pascal string (at most 255 bytes).
void c2pStrCopy(const char* cstring, PStr pstr);

}  // namespace q7
