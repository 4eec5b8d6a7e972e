#include "platform/bedrock/streams/Base64Coder.h"

#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint8_t kInvalid = 0xFF, kPad = 0xFE, kSpace = 0xFD;

struct DecodeTable {
  uint8_t v[256];
  constexpr DecodeTable() : v() {
    for (auto& x : v) x = kInvalid;
    for (int i = 0; i < 64; ++i) v[uint8_t(kAlphabet[i])] = uint8_t(i);
    v[uint8_t('=')] = kPad;
    v[uint8_t(' ')] = v[uint8_t('\t')] = v[uint8_t('\r')] = v[uint8_t('\n')] = kSpace;
  }
};
constexpr DecodeTable kDecode;

VSize EffectiveLineLength(sLONG lineLength) {
  if (lineLength <= 0) return 0;
  return lineLength < 4 ? 4 : VSize(lineLength) / 4 * 4;
}

// Encodes into out, which holds GetEncodedSize bytes.
void EncodeInto(const uint8_t* in, VSize size, char* out, VSize lineLength) {
  VSize column = 0;
  auto put4 = [&](char a, char b, char c, char d) {
    if (lineLength && column == lineLength) {
      *out++ = '\r';
      *out++ = '\n';
      column = 0;
    }
    out[0] = a, out[1] = b, out[2] = c, out[3] = d;
    out += 4;
    column += 4;
  };
  VSize i = 0;
  for (; i + 3 <= size; i += 3) {
    const uint32_t n = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
    put4(kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], kAlphabet[n & 63]);
  }
  if (size - i == 1) {
    const uint32_t n = uint32_t(in[i]) << 16;
    put4(kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], '=', '=');
  } else if (size - i == 2) {
    const uint32_t n = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8;
    put4(kAlphabet[n >> 18], kAlphabet[(n >> 12) & 63], kAlphabet[(n >> 6) & 63], '=');
  }
}

// Decodes into out (room for GetMaxDecodedSize) and answers the byte count, or -1.
sLONG8 DecodeInto(const uint8_t* in, VSize size, uint8_t* out, EBase64Conformance conformance) {
  const bool strict = conformance == eBase64_Strict;
  uint8_t* const start = out;
  uint32_t quad[4];
  int filled = 0;
  int padding = 0;
  for (VSize i = 0; i < size; ++i) {
    const uint8_t v = kDecode.v[in[i]];
    if (v == kSpace) {
      if (strict) return -1;
      continue;
    }
    if (v == kInvalid) return -1;
    if (v == kPad) {
      // Padding only in the last two places of a group, and nothing but padding after it.
      if (filled < 2) return -1;
      ++padding;
      quad[filled++] = 0;
    } else {
      if (padding) return -1;
      quad[filled++] = v;
    }
    if (filled == 4) {
      const uint32_t n = quad[0] << 18 | quad[1] << 12 | quad[2] << 6 | quad[3];
      const int bytes = 3 - padding;
      if (padding && (n & (padding == 1 ? 0xFF : 0xFFFF)) != 0) return -1;  // stray bits
      *out++ = uint8_t(n >> 16);
      if (bytes > 1) *out++ = uint8_t(n >> 8);
      if (bytes > 2) *out++ = uint8_t(n);
      filled = 0;
      if (padding) {
        // Only white space may follow the padding.
        for (VSize j = i + 1; j < size; ++j)
          if (kDecode.v[in[j]] != kSpace || strict) return -1;
        return out - start;
      }
    }
  }
  if (filled == 0) return out - start;
  // An unpadded last group: lenient only, and never a single character.
  if (strict || filled == 1 || padding) return -1;
  const uint32_t n = quad[0] << 18 | quad[1] << 12 | (filled > 2 ? quad[2] << 6 : 0);
  if ((n & (filled == 2 ? 0xFFFF : 0xFF)) != 0) return -1;
  *out++ = uint8_t(n >> 16);
  if (filled == 3) *out++ = uint8_t(n >> 8);
  return out - start;
}

}  // namespace

VSize Base64Coder::GetEncodedSize(VSize size, sLONG lineLength) {
  const VSize chars = (size + 2) / 3 * 4;
  const VSize line = EffectiveLineLength(lineLength);
  if (line == 0 || chars == 0) return chars;
  return chars + (chars - 1) / line * 2;
}

bool Base64Coder::Encode(const void* data, VSize size, VMemoryBuffer<>& out, sLONG lineLength) {
  out.SetEmpty();
  if (size > VMemoryBuffer<>::kMaxSize / 2 || !out.SetSize(GetEncodedSize(size, lineLength))) return false;
  EncodeInto(static_cast<const uint8_t*>(data), size, static_cast<char*>(out.GetDataPtr()),
             EffectiveLineLength(lineLength));
  return true;
}

bool Base64Coder::Encode(const void* data, VSize size, std::string& out, sLONG lineLength) {
  out.clear();
  if (size > VMemoryBuffer<>::kMaxSize / 2) return false;
  out.resize(GetEncodedSize(size, lineLength));
  EncodeInto(static_cast<const uint8_t*>(data), size, out.data(), EffectiveLineLength(lineLength));
  return true;
}

bool Base64Coder::Encode(const void* data, VSize size, VString& out, sLONG lineLength) {
  std::string text;
  if (!Encode(data, size, text, lineLength)) {
    out.Clear();
    return false;
  }
  out.FromASCII(text);
  return true;
}

bool Base64Coder::Decode(const void* text, VSize size, VMemoryBuffer<>& out, EBase64Conformance conformance) {
  out.SetEmpty();
  if (size > VMemoryBuffer<>::kMaxSize || !out.SetSize(GetMaxDecodedSize(size))) return false;
  const sLONG8 n = DecodeInto(static_cast<const uint8_t*>(text), size, static_cast<uint8_t*>(out.GetDataPtr()),
                              conformance);
  out.SetSize(n < 0 ? 0 : VSize(n));
  return n >= 0;
}

bool Base64Coder::Decode(std::string_view text, std::string& out, EBase64Conformance conformance) {
  out.resize(GetMaxDecodedSize(text.size()));
  const sLONG8 n = DecodeInto(reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                              reinterpret_cast<uint8_t*>(out.data()), conformance);
  out.resize(n < 0 ? 0 : VSize(n));
  return n >= 0;
}

bool Base64Coder::Decode(const VString& text, VMemoryBuffer<>& out, EBase64Conformance conformance) {
  // Any unit outside ASCII is not Base64.
  std::string ascii;
  ascii.reserve(size_t(text.GetLength()));
  for (UniChar c : text.View()) {
    if (c > 0x7F) {
      out.SetEmpty();
      return false;
    }
    ascii += char(c);
  }
  return Decode(ascii.data(), ascii.size(), out, conformance);
}

}  // namespace vkit
