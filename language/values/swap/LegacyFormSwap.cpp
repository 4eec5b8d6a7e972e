// The legacy record formats among the resources: forms older than the chunk format,
// documentation records, picture lists and print records.
#include <algorithm>

#include "language/values/swap/ResourceSwap.h"
#include "language/values/swap/StSwapCursor.h"

namespace q7 {

namespace {

// Groups nest pages; deeper nesting than this is damaged data.
constexpr int kMaxGroupDepth = 32;

// Lengths read from the data reach the 32-bit maximum: rounded up in 64 bits.
sLONG8 Even(sLONG n) { return (sLONG8(n) + 1) & ~sLONG8(1); }

// A Pascal string padded to even at pos: the offset after it, -1 past the end.
sLONG SkipPString(StSwapCursor& c, sLONG pos) {
  if (!c.Has(pos, 1)) return c.Fail(), -1;
  sLONG next = pos + Even(1 + c.Data()[pos]);
  if (next > c.Length()) return c.Fail(), -1;
  return next;
}

// A described structure of a fixed size at pos: the offset after it, -1 on error.
sLONG SkipStructure(StSwapCursor& c, sWORD number, sLONG pos, sLONG size) {
  if (!c.Has(pos, size)) return c.Fail(), -1;
  return c.Structure(number, pos, size) ? pos + size : -1;
}

// The tail of titled objects: the optional pair (0xFFFE and a word), the script flag and,
// when set, structure 27 and a Pascal string.
sLONG SwapTitleTail(StSwapCursor& c, sLONG pos) {
  sLONG marker = 0;
  if (!c.PeekWord(pos, marker)) return -1;
  if (marker == 0xFFFE) {
    if (!c.Word(pos) || !c.Word(pos + 2)) return -1;
    pos += 4;
  }
  sLONG script = 0;
  if (!c.Word(pos, &script)) return -1;
  pos += 2;
  if (script != 0) {
    if ((pos = SkipStructure(c, 27, pos, 68)) < 0) return -1;
    pos = SkipPString(c, pos);
  }
  return pos;
}

sLONG SwapPageAt(StSwapCursor& c, sLONG pos, int depth) {
  if (depth > kMaxGroupDepth) return c.Fail(), -1;
  for (;;) {
    if (!c.Has(pos, 2)) return c.Fail(), -1;
    const uint8_t kind = c.Data()[pos];
    sLONG body = pos + 2;
    switch (kind) {
      case 1:
        if ((pos = SkipStructure(c, 29, body, 28)) < 0 || (pos = SkipPString(c, pos)) < 0) return -1;
        pos = SwapTitleTail(c, pos);
        break;
      case 2:
      case 3:
      case 4:
      case 6: pos = SkipStructure(c, 32, body, 34); break;
      case 5:
      case 20: {
        sLONG n = 0;
        if ((pos = SkipStructure(c, 28, body, 28)) < 0 || !c.Word(pos, &n)) return -1;
        pos += 2;
        if (Even(n) > c.Length() - pos) return c.Fail(), -1;
        pos += Even(n);
        break;
      }
      case 9: {
        if (!c.Has(body, 42)) return c.Fail(), -1;
        const uint8_t a = c.Data()[body + 8], b = c.Data()[body + 9];
        if (a == 5 && (b == 1 || b == 7)) c.Long(body + 10);
        if ((pos = SkipStructure(c, 25, body, 42)) < 0 || (pos = SkipPString(c, pos)) < 0) return -1;
        pos = SwapTitleTail(c, pos);
        break;
      }
      case 10: {
        sLONG n = 0;
        c.Words(body, 8);
        if (!c.Long(body + 8, &n)) return -1;
        pos = body + 12;
        if (n < 0 || Even(n) > c.Length() - pos) return c.Fail(), -1;
        c.Words(pos, std::min<sLONG>(n, 10) & ~1);
        pos += Even(n);
        break;
      }
      case 11: pos = SkipStructure(c, 30, body, 48); break;
      case 18:
        if (!c.Has(body, 8)) return c.Fail(), -1;
        c.Words(body, 8);
        pos = SwapPageAt(c, body + 8, depth + 1);
        break;
      case 19: pos = SkipStructure(c, 24, body, 38); break;
      default: return pos + 2;  // end of the page: 0, 7, 8, 12 to 17, above 20
    }
    if (pos < 0) return -1;
  }
}

}  // namespace

sLONG SwapPage(bool toNative, sLONG length, void* data, sLONG start) {
  StSwapCursor c(toNative, length, data);
  return SwapPageAt(c, start, 0);
}

void SwapFormat(bool toNative, sLONG length, void* data) {
  StSwapCursor c(toNative, length, data);
  if (!c.Has(0, 4)) return void(c.Fail());
  const uint8_t* d = c.Data();
  if ((d[0] == 'F' && d[1] == 'O' && d[2] == 'R' && d[3] == 'M') || (d[0] == 'M' && d[1] == 'R' && d[2] == 'O' && d[3] == 'F'))
    return;  // the chunk format: not ours to convert
  c.Data()[1] = c.Data()[0];
  sLONG pages = 0;
  if (!c.Word(2, &pages)) return;
  sLONG pos = 4;
  for (sLONG p = 0; p < pages && pos >= 0; ++p) pos = SwapPageAt(c, pos, 0);
}

sLONG SwapDoc(bool toNative, sLONG length, void* data) {
  StSwapCursor c(toNative, length, data);
  sLONG head = 0;
  if (!c.Long(0, &head)) return -1;
  const char selector = char(head & 0xFF);
  if (selector == 'O' || selector == 'H') {
    sLONG n = 0;
    if (!c.Long(4) || !c.Long(8) || !c.Word(12, &n) || !c.Long(14)) return -1;
    sLONG pos = 18;
    if (sLONG8(n) * 20 > c.Length() - pos) return c.Fail(), -1;
    for (sLONG i = 0; i < n; ++i, pos += 20) {
      c.Words(pos, 16);
      c.Long(pos + 16);
    }
    return pos;
  }
  sLONG pos = 4, l1 = 0, l2 = 0, l3 = 0;
  // Text.
  if (!c.Long(pos, &l1)) return -1;
  pos += 4;
  if (l1 < 0 || Even(l1) > c.Length() - pos) return c.Fail(), -1;
  pos += Even(l1);
  // Counts, values and word pairs.
  if (!c.Long(pos, &l2)) return -1;
  pos += 4;
  if (l2 < 0 || Even(l2) > c.Length() - pos) return c.Fail(), -1;
  sLONG j = 0, k = 0;
  if (l2 < 20 || !c.Word(pos, &j) || !c.Word(pos + 2, &k)) return c.Fail(), -1;
  c.Longs(pos + 4, 16);
  if (sLONG8(j) * 4 > l2 - 20) return c.Fail(), -1;
  c.Words(pos + 20, j * 4);
  pos += Even(l2);
  // Entries of 18 bytes.
  if (!c.Long(pos, &l3)) return -1;
  pos += 4;
  if (l3 < 0 || Even(l3) > c.Length() - pos || sLONG8(k) * 18 > l3) return c.Fail(), -1;
  for (sLONG e = 0; e < k; ++e)
    for (sLONG o : {0, 2, 4, 6, 10, 12, 14, 16}) c.Word(pos + e * 18 + o);
  return pos + Even(l3);
}

void SwapPictList(bool toNative, sLONG length, void* data) {
  StSwapCursor c(toNative, length, data);
  sLONG n = 0;
  if (!c.Word(0, &n)) return;
  if (sLONG8(length) != 2 + sLONG8(n) * 34) return;
  for (sLONG i = 0; i < n; ++i) c.Word(2 + i * 34 + 32);
}

void SwapTPrint(bool toNative, sLONG length, void* record) {
  StSwapCursor c(toNative, std::min<sLONG>(length, 120), record);
  c.Structure(135, 0, 0);
}

}  // namespace q7
