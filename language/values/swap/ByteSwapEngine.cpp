#include "language/values/swap/ByteSwapEngine.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "language/values/forms/ByteOrder.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/swap/VSwapMgr.h"

namespace q7 {

thread_local bool errSwap = false;

void ASI_ByteSwapWORD(void* p) { StorePacked(p, ReverseBytes(LoadPacked<uint16_t>(p))); }
void ASI_ByteSwapLONG(void* p) { StorePacked(p, ReverseBytes(LoadPacked<uint32_t>(p))); }
void ASI_ByteSwapDOUBLE(void* p) { StorePacked(p, ReverseBytes(LoadPacked<uint64_t>(p))); }

void ASI_ByteSwapWORDS(void* p, sLONG byteCount) {
  for (sLONG i = 0; i + 2 <= byteCount; i += 2) ASI_ByteSwapWORD(static_cast<uint8_t*>(p) + i);
}

void ASI_ByteSwapLONGS(void* p, sLONG byteCount) {
  for (sLONG i = 0; i + 4 <= byteCount; i += 4) ASI_ByteSwapLONG(static_cast<uint8_t*>(p) + i);
}

int InitTokensFromText(const char* text, sLONG size) {
  auto manager = std::make_shared<VSwapMgr>();
  int err = manager->Load(text, size);
  VSwapMgr::Install(manager);  // what was read before a bad line stays in force
  return err;
}

int InitTokens(const vkit::VString& path) {
  std::ifstream in(path.ToUTF8(), std::ios::binary);
  if (!in) {
    VSwapMgr::Install(std::make_shared<VSwapMgr>());
    return -43;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > size_t(kMaxBlockSize)) return kMemFullErr;
  return InitTokensFromText(text.data(), sLONG(text.size()));
}

bool HasSwapDescription(sLONG number) {
  auto manager = VSwapMgr::Get();
  return manager && manager->GetToken(number) != nullptr;
}

namespace {

int Swap(bool toNative, sWORD structure, void* record, sWORD skip, sLONG* outConsumed, sLONG limit) {
  errSwap = false;
  if (outConsumed) *outConsumed = 0;
  auto manager = VSwapMgr::Get();
  const TokenInv* token = manager ? manager->GetToken(structure) : nullptr;
  if (structure == 0 || !token || skip == -1) return 0;
  if (limit < 0 || !record) {
    errSwap = true;
    return kSwapPastLimit;
  }
  bool past = false;
  sLONG end = VSwapMgr::InvertBytes(*token, static_cast<uint8_t*>(record), 0, limit, toNative, past);
  if (outConsumed) *outConsumed = end;
  if (past) {
    errSwap = true;
    return kSwapPastLimit;
  }
  return 0;
}

sLONG EvenPString(const uint8_t* p, sLONG offset) { return (offset + 1 + p[offset] + 1) & ~1; }

}  // namespace

int SwapBytes2(sWORD structure, void* record, sWORD skip, sLONG* outConsumed, sLONG limit) {
  return Swap(true, structure, record, skip, outConsumed, limit);
}

int SwapBytesEnvoi2(sWORD structure, void* record, sWORD skip, sLONG* outConsumed, sLONG limit) {
  return Swap(false, structure, record, skip, outConsumed, limit);
}

bool SwapLine(bool toNative, sLONG byteCount, void* line) {
  auto* p = static_cast<uint8_t*>(line);
  sLONG pos = 0, previous = -1;
  bool bad = false;
  uint8_t* t = p;
  // The native value of a 16-bit field of the current token, reversing it in place.
  auto word = [&](sLONG at) {
    sWORD before = LoadPacked<sWORD>(t + at);
    ASI_ByteSwapWORD(t + at);
    return toNative ? LoadPacked<sWORD>(t + at) : before;
  };
  while (!bad && pos < byteCount) {
    t = p + pos;
    sLONG left = byteCount - pos;
    uint8_t kind = t[0];
    sLONG size = -1;
    auto need = [&](sLONG n) { return left >= n; };
    switch (kind) {
      case 0: size = 4; break;
      case 1:
      case 13: size = 4; break;
      case 2:
        if (!need(3)) break;
        switch (t[2]) {
          case 0: size = need(5) ? EvenPString(t, 4) : -1; break;
          case 1: size = 14; break;
          case 4: size = 10; break;
          case 9:
          case 11: size = 8; break;
          case 25: size = 12; break;
          default: break;
        }
        break;
      case 3: {
        if (!need(8)) break;
        sWORD pathWord = LoadPacked<sWORD>(t + 6);
        sWORD pathLength = toNative ? ReverseBytes(pathWord) : pathWord;
        if (pathLength >= 0) size = 8 + 2 * pathLength;
        break;
      }
      case 9:
      case 11:
      case 26:
      case 35:
      case 22:
      case 36: size = need(3) ? EvenPString(t, 2) : -1; break;
      case 23:
      case 27:
      case 39: size = need(5) ? EvenPString(t, 4) : -1; break;
      case 10: size = previous; break;
      default:
        if (kind <= 39) size = 2;
        break;
    }
    if (size <= 0 || size > left) {
      bad = true;
      break;
    }
    switch (kind) {
      case 1:
      case 13: word(2); break;
      case 2:
        if (t[2] == 4) {
          word(4);
          word(6);
          word(8);
        } else if (t[2] == 9 || t[2] == 11) {
          ASI_ByteSwapLONG(t + 4);
        }
        break;
      case 3: {
        word(2);
        word(4);
        sWORD n = word(6);
        for (sWORD i = 0; i < n; ++i) word(8 + 2 * i);
        break;
      }
      case 22:
      case 36:
        if ((LoadPacked<uint16_t>(t + 2) & ~2u) == 0x0205 && size >= 8) {
          word(4);
          word(6);
        }
        break;
      default: break;
    }
    previous = size;
    pos += size;
  }
  if (pos != byteCount) bad = true;
  errSwap = bad;
  return bad;
}

void SwapProcQ7(bool toNative, sLONG byteCount, void* code) {
  auto* p = static_cast<uint8_t*>(code);
  bool bad = byteCount <= 9 || !code;
  auto word = [&](sLONG at) {
    sWORD before = LoadPacked<sWORD>(p + at);
    ASI_ByteSwapWORD(p + at);
    return toNative ? LoadPacked<sWORD>(p + at) : before;
  };
  if (!bad) {
    for (int i = 0; i < 4; ++i) word(2 * i);
    sLONG lines = std::abs(sLONG(word(8)));
    sLONG pos = 10;
    for (sLONG n = 0; n < lines && !bad; ++n) {
      if (pos + 2 > byteCount) {
        bad = true;
        break;
      }
      sWORD length = word(pos);
      if (length < 0 || pos + 2 + length > byteCount || length < 16) {
        bad = true;
        break;
      }
      uint8_t* line = p + pos;
      // The line header is walked to native order in both directions.
      if (SwapBytes2(31, line + 2, 0, nullptr, 16) != 0) {
        bad = true;
        break;
      }
      sWORD tokens = LoadPacked<sWORD>(line + 4);
      if (tokens < 0 || 18 + tokens > 2 + length || SwapLine(toNative, tokens, line + 18)) {
        bad = true;
        break;
      }
      pos += 2 + length;
    }
  }
  errSwap = bad;
}

}  // namespace q7
