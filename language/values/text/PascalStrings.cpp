#include "language/values/text/PascalStrings.h"

#include <cstdint>
#include <cstring>

namespace q7 {

void pstrdelete(PStr pstr, short position, short count) {
  int len = pstr[0];
  if (position < 1 || position > len || count <= 0) return;
  if (count > len - position + 1) count = short(len - position + 1);
  std::memmove(pstr + position, pstr + position + count, size_t(len - position - count + 1));
  pstr[0] = uint8_t(len - count);
}

int pstrcmp(ConstPStr a, ConstPStr b) {
  int la = a[0], lb = b[0];
  int r = std::memcmp(a + 1, b + 1, size_t(la < lb ? la : lb));
  if (r == 0) return la - lb;
  return r < 0 ? -1 : 1;
}

void pstrconcat(PStr dest, ConstPStr a, ConstPStr b) {
  unsigned char buf[256];
  int la = a[0];
  int lb = b[0];
  if (la + lb > 255) lb = 255 - la;
  std::memcpy(buf + 1, a + 1, size_t(la));
  std::memcpy(buf + 1 + la, b + 1, size_t(lb));
  buf[0] = uint8_t(la + lb);
  std::memcpy(dest, buf, size_t(buf[0]) + 1);
}

int pstrpos(ConstPStr pattern, ConstPStr pstr) {
  int lp = pattern[0], ls = pstr[0];
  if (lp == 0) return 1;
  for (int i = 0; i + lp <= ls; ++i)
    if (std::memcmp(pstr + 1 + i, pattern + 1, size_t(lp)) == 0) return i + 1;
  return 0;
}

void p2cCopy(PStr dest, short destSize, ConstPStr source, int start, int count) {
  if (destSize <= 0) return;
  int len = source[0];
  if (start < 1) start = 1;
  if (start > len || count <= 0) {
    dest[0] = 0;
    return;
  }
  if (count > len - start + 1) count = len - start + 1;
  if (count > destSize - 1) count = destSize - 1;
  std::memmove(dest + 1, source + start, size_t(count));
  dest[0] = uint8_t(count);
}

void p2cConcatList(PStr dest, int size, const intptr_t* pieces, size_t count) {
  if (size <= 0) return;
  if (size > 256) size = 256;
  unsigned char buf[256];
  // Pieces are read before anything is written, so dest may be one of them.
  int len = 0;
  for (size_t i = 0; i < count; ++i) {
    intptr_t piece = pieces[i];
    if (piece == -1) break;
    if (piece >= 0 && piece < 256) {
      if (len + 1 < size) buf[1 + len++] = uint8_t(piece);
      continue;
    }
    ConstPStr p = reinterpret_cast<ConstPStr>(piece);
    int n = p[0];
    if (len + n > size - 1) n = size - 1 - len;
    if (n > 0) {
      std::memcpy(buf + 1 + len, p + 1, size_t(n));
      len += n;
    }
  }
  buf[0] = uint8_t(len);
  std::memcpy(dest, buf, size_t(len) + 1);
}

void p2cStr(unsigned char* string) {
  int len = string[0];
  std::memmove(string, string + 1, size_t(len));
  string[len] = 0;
}

int c2pStr(char* string) {
  size_t len = std::strlen(string);
  if (len > 255) len = 255;
  std::memmove(string + 1, string, len);
  string[0] = char(uint8_t(len));
  return int(len);
}

void c2pStrCopy(const char* cstring, PStr pstr) {
  size_t len = cstring ? std::strlen(cstring) : 0;
  if (len > 255) len = 255;
  std::memcpy(pstr + 1, cstring, len);
  pstr[0] = uint8_t(len);
}

}  // namespace q7
