#include "commands/compression/LZSSCodec.h"

#include <algorithm>
#include <array>
#include <memory>

namespace q7 {

namespace {

constexpr int kDictionaryBits = 13;
constexpr size_t kDictionarySize = size_t(1) << kDictionaryBits;
constexpr size_t kMaxMatch = 256;
constexpr size_t kThreshold = 3;
constexpr int kNC = 255 + int(kMaxMatch) + 2 - int(kThreshold);  // 510 literal/length codes
constexpr int kNP = kDictionaryBits + 1;                          // 14 position classes
constexpr int kNT = 16 + 3;                                       // 19 code-length codes
constexpr int kCBits = 9, kPBits = 4, kTBits = 5;
constexpr int kMaxCodeBits = 16;
constexpr int kCTableBits = 12, kPTableBits = 8;
constexpr int kTreeSize = 2 * kNC - 1;
constexpr size_t kItemBufferSize = 16384;
// Longest hash chain followed for one match search.
constexpr int kMaxChain = 256;

// ---------------------------------------------------------------------------------------
// Reading.

class BitReader {
 public:
  BitReader(const uint8_t* data, size_t length) : fData(data), fLength(length) { Fill(16); }
  uint32_t Peek16() const { return fBits; }
  void Fill(int n) {  // shifts n bits out of the 16-bit window
    while (n > fCount) {
      n -= fCount;
      fBits = uint16_t((fBits << fCount) | (fPending >> (8 - fCount)));
      fPending = fPos < fLength ? fData[fPos++] : 0;
      fCount = 8;
    }
    fCount -= n;
    fBits = uint16_t((fBits << n) | (fPending >> (8 - n)));
    fPending = uint8_t(fPending << n);
  }
  uint32_t Get(int n) {
    if (n == 0) return 0;
    const uint32_t x = fBits >> (16 - n);
    Fill(n);
    return x;
  }

 private:
  const uint8_t* fData;
  size_t fLength;
  size_t fPos = 0;
  uint32_t fBits = 0;
  uint8_t fPending = 0;
  int fCount = 0;
};

struct DecodeState {
  std::array<uint8_t, kNC> fCLen{};
  std::array<uint8_t, kNT + kNP> fPtLen{};
  std::array<uint16_t, 1 << kCTableBits> fCTable{};
  std::array<uint16_t, 1 << kPTableBits> fPtTable{};
  std::array<uint16_t, kTreeSize> fLeft{}, fRight{};
};

// The lookup table of a canonical code; false when the lengths are no complete code.
bool _MakeTable(DecodeState& st, int nchar, const uint8_t* bitlen, int tablebits, uint16_t* table) {
  uint32_t count[17] = {}, weight[17] = {}, start[18] = {};
  for (int i = 0; i < nchar; ++i) {
    if (bitlen[i] > kMaxCodeBits) return false;
    count[bitlen[i]]++;
  }
  for (int i = 1; i <= 16; ++i) start[i + 1] = start[i] + (count[i] << (16 - i));
  if (start[17] != (1u << 16)) return false;
  const int jutbits = 16 - tablebits;
  for (int i = 1; i <= tablebits; ++i) {
    start[i] >>= jutbits;
    weight[i] = 1u << (tablebits - i);
  }
  for (int i = tablebits + 1; i <= 16; ++i) weight[i] = 1u << (16 - i);
  uint32_t i = start[tablebits + 1] >> jutbits;
  const uint32_t k = 1u << tablebits;
  while (i < k) table[i++] = 0;
  uint32_t avail = uint32_t(nchar);
  const uint32_t mask = 1u << (15 - tablebits);
  for (int ch = 0; ch < nchar; ++ch) {
    const int len = bitlen[ch];
    if (len == 0) continue;
    const uint32_t nextcode = start[len] + weight[len];
    if (len <= tablebits) {
      for (uint32_t j = start[len]; j < nextcode; ++j) table[j] = uint16_t(ch);
    } else {
      uint32_t code = start[len];
      uint16_t* p = &table[code >> jutbits];
      for (int n = len - tablebits; n != 0; --n) {
        if (*p == 0) {
          if (avail >= kTreeSize) return false;
          st.fRight[avail] = st.fLeft[avail] = 0;
          *p = uint16_t(avail++);
        }
        if (*p >= kTreeSize) return false;
        p = (code & mask) ? &st.fRight[*p] : &st.fLeft[*p];
        code <<= 1;
      }
      *p = uint16_t(ch);
    }
    start[len] = nextcode;
  }
  return true;
}

// Follows the tree below a table entry with the bits after the first tablebits ones.
bool _Walk(const DecodeState& st, uint32_t bits, int tablebits, int alphabet, uint32_t& symbol) {
  uint32_t mask = 1u << (15 - tablebits);
  while (symbol >= uint32_t(alphabet)) {
    if (mask == 0 || symbol >= kTreeSize) return false;
    symbol = (bits & mask) ? st.fRight[symbol] : st.fLeft[symbol];
    mask >>= 1;
  }
  return true;
}

bool _ReadPtLen(DecodeState& st, BitReader& in, int nn, int nbit, int special) {
  const int n = int(in.Get(nbit));
  if (n == 0) {
    const uint32_t c = in.Get(nbit);
    if (c >= uint32_t(nn)) return false;
    std::fill(st.fPtLen.begin(), st.fPtLen.begin() + nn, 0);
    st.fPtTable.fill(uint16_t(c));
    return true;
  }
  if (n > nn) return false;
  int i = 0;
  while (i < n) {
    const uint32_t bits = in.Peek16();
    uint32_t c = bits >> 13;
    if (c == 7) {
      uint32_t mask = 1u << 12;
      while (bits & mask) {
        mask >>= 1;
        if (++c > uint32_t(kMaxCodeBits)) return false;
      }
    }
    in.Fill(c < 7 ? 3 : int(c) - 3);
    st.fPtLen[size_t(i++)] = uint8_t(c);
    if (i == special) {
      int zeros = int(in.Get(2));
      if (i + zeros > nn) return false;
      while (zeros-- > 0) st.fPtLen[size_t(i++)] = 0;
    }
  }
  std::fill(st.fPtLen.begin() + i, st.fPtLen.begin() + nn, 0);
  return _MakeTable(st, nn, st.fPtLen.data(), kPTableBits, st.fPtTable.data());
}

bool _ReadCLen(DecodeState& st, BitReader& in) {
  const int n = int(in.Get(kCBits));
  if (n == 0) {
    const uint32_t c = in.Get(kCBits);
    if (c >= uint32_t(kNC)) return false;
    st.fCLen.fill(0);
    st.fCTable.fill(uint16_t(c));
    return true;
  }
  if (n > kNC) return false;
  int i = 0;
  while (i < n) {
    const uint32_t bits = in.Peek16();
    uint32_t c = st.fPtTable[bits >> 8];
    if (!_Walk(st, bits, kPTableBits, kNT, c)) return false;
    in.Fill(st.fPtLen[c]);
    if (c <= 2) {
      int run = c == 0 ? 1 : c == 1 ? int(in.Get(4)) + 3 : int(in.Get(kCBits)) + 20;
      if (i + run > kNC) return false;
      while (run-- > 0) st.fCLen[size_t(i++)] = 0;
    } else {
      st.fCLen[size_t(i++)] = uint8_t(c - 2);
    }
  }
  std::fill(st.fCLen.begin() + i, st.fCLen.end(), 0);
  return _MakeTable(st, kNC, st.fCLen.data(), kCTableBits, st.fCTable.data());
}

// ---------------------------------------------------------------------------------------
// Writing.

class BitWriter {
 public:
  explicit BitWriter(std::vector<uint8_t>& out) : fOut(out) {}
  void Put(int n, uint32_t x) {  // the rightmost n bits of x
    if (n == 0) return;
    fBits = (fBits << n) | (x & ((1u << n) - 1));
    fCount += n;
    while (fCount >= 8) {
      fCount -= 8;
      fOut.push_back(uint8_t(fBits >> fCount));
    }
    fBits &= (uint64_t(1) << fCount) - 1;
  }

 private:
  std::vector<uint8_t>& fOut;
  uint64_t fBits = 0;
  int fCount = 0;
};

struct EncodeState {
  explicit EncodeState(std::vector<uint8_t>& out) : fWriter(out) {}
  BitWriter fWriter;
  std::array<uint16_t, kTreeSize> fCFreq{};
  std::array<uint16_t, 2 * kNP - 1> fPFreq{};
  std::array<uint16_t, 2 * kNT - 1> fTFreq{};
  std::array<uint8_t, kNC> fCLen{};
  std::array<uint16_t, kNC> fCCode{};
  std::array<uint8_t, kNT + kNP> fPtLen{};
  std::array<uint16_t, kNT + kNP> fPtCode{};
  std::array<uint16_t, kTreeSize> fLeft{}, fRight{};
  // make_tree's work.
  std::array<int, kNC + 1> fHeap{};
  int fHeapSize = 0;
  uint16_t* fFreq = nullptr;
  uint8_t* fLen = nullptr;
  int fN = 0;
  std::array<uint16_t, 17> fLenCount{};
  // The item buffer: a flag byte before every 8 items.
  std::vector<uint8_t> fItems = std::vector<uint8_t>(kItemBufferSize);
  size_t fItemPos = 0, fFlagPos = 0;
  uint32_t fItemMask = 0;
};

void _DownHeap(EncodeState& st, int i) {
  const int k = st.fHeap[size_t(i)];
  int j;
  while ((j = 2 * i) <= st.fHeapSize) {
    if (j < st.fHeapSize && st.fFreq[st.fHeap[size_t(j)]] > st.fFreq[st.fHeap[size_t(j) + 1]]) j++;
    if (st.fFreq[k] <= st.fFreq[st.fHeap[size_t(j)]]) break;
    st.fHeap[size_t(i)] = st.fHeap[size_t(j)];
    i = j;
  }
  st.fHeap[size_t(i)] = k;
}

void _CountLen(EncodeState& st, int i, int depth) {
  if (i < st.fN) {
    st.fLenCount[size_t(std::min(depth, 16))]++;
  } else {
    _CountLen(st, st.fLeft[size_t(i)], depth + 1);
    _CountLen(st, st.fRight[size_t(i)], depth + 1);
  }
}

void _MakeLen(EncodeState& st, int root, const std::vector<int>& order) {
  st.fLenCount.fill(0);
  _CountLen(st, root, 0);
  uint32_t cum = 0;
  for (int i = 16; i > 0; --i) cum += uint32_t(st.fLenCount[size_t(i)]) << (16 - i);
  while (cum != (1u << 16)) {
    st.fLenCount[16]--;
    for (int i = 15; i > 0; --i) {
      if (st.fLenCount[size_t(i)] != 0) {
        st.fLenCount[size_t(i)]--;
        st.fLenCount[size_t(i) + 1] += 2;
        break;
      }
    }
    cum--;
  }
  size_t next = 0;
  for (int i = 16; i > 0; --i)
    for (int k = st.fLenCount[size_t(i)]; k > 0; --k) st.fLen[order[next++]] = uint8_t(i);
}

void _MakeCode(EncodeState& st, int n, const uint8_t* len, uint16_t* code) {
  uint16_t start[18] = {};
  for (int i = 1; i <= 16; ++i) start[i + 1] = uint16_t((start[i] + st.fLenCount[size_t(i)]) << 1);
  for (int i = 0; i < n; ++i) code[i] = start[len[i]]++;
}

// The Huffman code of the frequencies; the root (a symbol when fewer than two are used).
int _MakeTree(EncodeState& st, int n, uint16_t* freq, uint8_t* len, uint16_t* code) {
  st.fN = n;
  st.fFreq = freq;
  st.fLen = len;
  st.fHeapSize = 0;
  st.fHeap[1] = 0;
  for (int i = 0; i < n; ++i) {
    len[i] = 0;
    if (freq[i]) st.fHeap[size_t(++st.fHeapSize)] = i;
  }
  if (st.fHeapSize < 2) {
    code[st.fHeap[1]] = 0;
    return st.fHeap[1];
  }
  for (int i = st.fHeapSize / 2; i >= 1; --i) _DownHeap(st, i);
  std::vector<int> order;
  int avail = n, k;
  do {
    const int i = st.fHeap[1];
    if (i < n) order.push_back(i);
    st.fHeap[1] = st.fHeap[size_t(st.fHeapSize--)];
    _DownHeap(st, 1);
    const int j = st.fHeap[1];
    if (j < n) order.push_back(j);
    k = avail++;
    freq[k] = uint16_t(freq[i] + freq[j]);
    st.fHeap[1] = k;
    _DownHeap(st, 1);
    st.fLeft[size_t(k)] = uint16_t(i);
    st.fRight[size_t(k)] = uint16_t(j);
  } while (st.fHeapSize > 1);
  _MakeLen(st, k, order);
  _MakeCode(st, n, len, code);
  return k;
}

// The count of literal/length lengths sent: trailing zero lengths are dropped.
int _SentCLenCount(const EncodeState& st) {
  int n = kNC;
  while (n > 0 && st.fCLen[size_t(n) - 1] == 0) n--;
  return n;
}

// The length of the run of zero lengths that starts at i - 1; i moves past it.
int _ZeroRun(const EncodeState& st, int& i, int n) {
  int count = 1;
  while (i < n && st.fCLen[size_t(i)] == 0) {
    i++;
    count++;
  }
  return count;
}

void _CountTFreq(EncodeState& st) {
  std::fill(st.fTFreq.begin(), st.fTFreq.begin() + kNT, 0);
  const int n = _SentCLenCount(st);
  int i = 0;
  while (i < n) {
    const int k = st.fCLen[size_t(i++)];
    if (k != 0) {
      st.fTFreq[size_t(k) + 2]++;
      continue;
    }
    const int count = _ZeroRun(st, i, n);
    if (count <= 2) {
      st.fTFreq[0] = uint16_t(st.fTFreq[0] + count);
    } else if (count <= 18) {
      st.fTFreq[1]++;
    } else if (count == 19) {
      st.fTFreq[0]++;
      st.fTFreq[1]++;
    } else {
      st.fTFreq[2]++;
    }
  }
}

void _WritePtLen(EncodeState& st, int n, int nbit, int special) {
  while (n > 0 && st.fPtLen[size_t(n) - 1] == 0) n--;
  st.fWriter.Put(nbit, uint32_t(n));
  int i = 0;
  while (i < n) {
    const int k = st.fPtLen[size_t(i++)];
    if (k <= 6)
      st.fWriter.Put(3, uint32_t(k));
    else
      st.fWriter.Put(k - 3, (1u << (k - 3)) - 2);
    if (i == special) {
      while (i < 6 && st.fPtLen[size_t(i)] == 0) i++;
      st.fWriter.Put(2, uint32_t(i - 3) & 3);
    }
  }
}

void _PutT(EncodeState& st, int symbol) { st.fWriter.Put(st.fPtLen[size_t(symbol)], st.fPtCode[size_t(symbol)]); }

void _WriteCLen(EncodeState& st) {
  const int n = _SentCLenCount(st);
  st.fWriter.Put(kCBits, uint32_t(n));
  int i = 0;
  while (i < n) {
    const int k = st.fCLen[size_t(i++)];
    if (k != 0) {
      _PutT(st, k + 2);
      continue;
    }
    const int count = _ZeroRun(st, i, n);
    if (count <= 2) {
      for (int r = 0; r < count; ++r) _PutT(st, 0);
    } else if (count <= 18) {
      _PutT(st, 1);
      st.fWriter.Put(4, uint32_t(count - 3));
    } else if (count == 19) {
      _PutT(st, 0);
      _PutT(st, 1);
      st.fWriter.Put(4, 15);
    } else {
      _PutT(st, 2);
      st.fWriter.Put(kCBits, uint32_t(count - 20));
    }
  }
}

void _EncodeP(EncodeState& st, uint32_t p) {
  int c = 0;
  for (uint32_t q = p; q; q >>= 1) c++;
  st.fWriter.Put(st.fPtLen[size_t(c)], st.fPtCode[size_t(c)]);
  if (c > 1) st.fWriter.Put(c - 1, p & (0xFFFFu >> (17 - c)));
}

void _SendBlock(EncodeState& st) {
  int root = _MakeTree(st, kNC, st.fCFreq.data(), st.fCLen.data(), st.fCCode.data());
  const uint32_t size = st.fCFreq[size_t(root)];
  st.fWriter.Put(16, size);
  if (root >= kNC) {
    _CountTFreq(st);
    root = _MakeTree(st, kNT, st.fTFreq.data(), st.fPtLen.data(), st.fPtCode.data());
    if (root >= kNT) {
      _WritePtLen(st, kNT, kTBits, 3);
    } else {
      st.fWriter.Put(kTBits, 0);
      st.fWriter.Put(kTBits, uint32_t(root));
    }
    _WriteCLen(st);
  } else {
    st.fWriter.Put(kTBits, 0);
    st.fWriter.Put(kTBits, 0);
    st.fWriter.Put(kCBits, 0);
    st.fWriter.Put(kCBits, uint32_t(root));
  }
  root = _MakeTree(st, kNP, st.fPFreq.data(), st.fPtLen.data(), st.fPtCode.data());
  if (root >= kNP) {
    _WritePtLen(st, kNP, kPBits, -1);
  } else {
    st.fWriter.Put(kPBits, 0);
    st.fWriter.Put(kPBits, uint32_t(root));
  }
  size_t pos = 0;
  uint32_t flags = 0;
  for (uint32_t i = 0; i < size; ++i) {
    if (i % 8 == 0)
      flags = st.fItems[pos++];
    else
      flags <<= 1;
    if (flags & 0x80) {
      const int c = st.fItems[pos++] + 256;
      st.fWriter.Put(st.fCLen[size_t(c)], st.fCCode[size_t(c)]);
      const uint32_t p = uint32_t(st.fItems[pos] << 8 | st.fItems[pos + 1]);
      pos += 2;
      _EncodeP(st, p);
    } else {
      const int c = st.fItems[pos++];
      st.fWriter.Put(st.fCLen[size_t(c)], st.fCCode[size_t(c)]);
    }
  }
  std::fill(st.fCFreq.begin(), st.fCFreq.begin() + kNC, 0);
  std::fill(st.fPFreq.begin(), st.fPFreq.begin() + kNP, 0);
}

// One item: a literal (code < 256) or a match (code 256 + length - 3, position value).
void _Output(EncodeState& st, uint32_t c, uint32_t p) {
  if ((st.fItemMask >>= 1) == 0) {
    st.fItemMask = 0x80;
    if (st.fItemPos >= kItemBufferSize - 24) {
      _SendBlock(st);
      st.fItemPos = 0;
    }
    st.fFlagPos = st.fItemPos++;
    st.fItems[st.fFlagPos] = 0;
  }
  st.fItems[st.fItemPos++] = uint8_t(c);
  st.fCFreq[c]++;
  if (c >= 256) {
    st.fItems[st.fFlagPos] = uint8_t(st.fItems[st.fFlagPos] | st.fItemMask);
    st.fItems[st.fItemPos++] = uint8_t(p >> 8);
    st.fItems[st.fItemPos++] = uint8_t(p);
    int bits = 0;
    for (uint32_t q = p; q; q >>= 1) bits++;
    st.fPFreq[size_t(bits)]++;
  }
}

// Matches by hash chains over the 3 bytes at each position, within the window.
class MatchFinder {
 public:
  MatchFinder(const uint8_t* data, size_t length)
      : fData(data), fLength(length), fPrev(length, -1), fHead(kHashSize, -1) {}
  // The longest match at pos (length < 3 when none), then pos joins the chains.
  void Find(size_t pos, size_t& bestLength, size_t& bestDistance) {
    bestLength = 0;
    bestDistance = 0;
    if (fLength - pos < kThreshold) return;
    const size_t limit = std::min(kMaxMatch, fLength - pos);
    const uint32_t h = _Hash(pos);
    int chain = kMaxChain;
    for (int64_t cand = fHead[h]; cand >= 0 && chain-- > 0; cand = fPrev[size_t(cand)]) {
      const size_t distance = pos - size_t(cand);
      if (distance >= kDictionarySize) break;
      if (fData[size_t(cand) + bestLength] != fData[pos + bestLength] && bestLength < limit) continue;
      size_t n = 0;
      while (n < limit && fData[size_t(cand) + n] == fData[pos + n]) n++;
      if (n > bestLength) {
        bestLength = n;
        bestDistance = distance;
        if (n == limit) break;
      }
    }
    fPrev[pos] = fHead[h];
    fHead[h] = int64_t(pos);
  }

 private:
  uint32_t _Hash(size_t pos) const {
    return ((uint32_t(fData[pos]) << 10) ^ (uint32_t(fData[pos + 1]) << 5) ^ fData[pos + 2]) & 0x7FFF;
  }
  const uint8_t* fData;
  size_t fLength;
  static constexpr size_t kHashSize = 0x8000;
  // On the heap: commands run on fibers whose stacks are small.
  std::vector<int64_t> fPrev;
  std::vector<int64_t> fHead;
};

}  // namespace

std::vector<uint8_t> CompressLZSS(const uint8_t* source, size_t length) {
  std::vector<uint8_t> out;
  auto st = std::make_unique<EncodeState>(out);
  MatchFinder finder(source, length);
  // Each position is looked at once; a match is taken unless the next position has a
  // longer one (then this position is sent as a literal).
  size_t pos = 0, length0 = 0, distance0 = 0;
  if (length > 0) finder.Find(0, length0, distance0);
  while (pos < length) {
    size_t length1 = 0, distance1 = 0;
    if (pos + 1 < length) finder.Find(pos + 1, length1, distance1);
    if (length1 > length0 || length0 < kThreshold) {
      _Output(*st, source[pos], 0);
      pos++;
      length0 = length1;
      distance0 = distance1;
      continue;
    }
    _Output(*st, uint32_t(length0 + 256 - kThreshold), uint32_t(distance0 - 1));
    const size_t end = pos + length0;
    for (size_t p = pos + 2; p < end; ++p) {
      size_t l, d;
      finder.Find(p, l, d);
    }
    pos = end;
    if (pos < length) finder.Find(pos, length0, distance0);
  }
  _SendBlock(*st);
  st->fWriter.Put(7, 0);
  return out;
}

bool ExpandLZSS(const uint8_t* source, size_t length, uint8_t* destination, size_t expected) {
  auto st = std::make_unique<DecodeState>();
  BitReader in(source, length);
  size_t o = 0;
  uint32_t blockItems = 0;
  while (o < expected) {
    if (blockItems == 0) {
      blockItems = in.Get(16);
      if (!_ReadPtLen(*st, in, kNT, kTBits, 3) || !_ReadCLen(*st, in) || !_ReadPtLen(*st, in, kNP, kPBits, -1))
        return false;
      if (blockItems == 0) return false;  // a block of no items can make no progress
    }
    blockItems--;
    uint32_t bits = in.Peek16();
    uint32_t c = st->fCTable[bits >> (16 - kCTableBits)];
    if (!_Walk(*st, bits, kCTableBits, kNC, c)) return false;
    in.Fill(st->fCLen[c]);
    if (c < 256) {
      destination[o++] = uint8_t(c);
      continue;
    }
    const size_t count = c - 256 + kThreshold;
    bits = in.Peek16();
    uint32_t j = st->fPtTable[bits >> (16 - kPTableBits)];
    if (!_Walk(*st, bits, kPTableBits, kNP, j)) return false;
    in.Fill(st->fPtLen[j]);
    const uint32_t p = j == 0 ? 0 : (1u << (j - 1)) + in.Get(int(j) - 1);
    if (size_t(p) + 1 > o) return false;  // before the output's start
    const size_t from = o - p - 1;
    const size_t n = std::min(count, expected - o);
    for (size_t i = 0; i < n; ++i) destination[o + i] = destination[from + i];
    o += n;
  }
  return true;
}

}  // namespace q7
