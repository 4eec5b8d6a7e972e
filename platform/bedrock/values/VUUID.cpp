#include "platform/bedrock/values/VUUID.h"

#include <openssl/rand.h>

#include <random>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

const VUUID VUUID::sNullUUID;

namespace {

bool IsAllZero(const VUUIDBuffer& b) {
  for (uint8_t c : b)
    if (c) return false;
  return true;
}

int HexDigit(UniChar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

VUUID::VUUID(bool generate) : VValueSingle(true) {
  if (generate) Regenerate();
}

void VUUID::Regenerate() {
  VUUIDBuffer b;
  if (RAND_bytes(b.data(), int(b.size())) != 1) {
    // OpenSSL's generator failed (not seeded): fall back on the system's source.
    std::random_device rd;
    for (size_t i = 0; i < b.size(); i += 4) {
      uint32_t r = rd();
      std::memcpy(b.data() + i, &r, 4);
    }
  }
  b[6] = uint8_t((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = uint8_t((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  FromBuffer(b);
}

void VUUID::FromBuffer(const VUUIDBuffer& bytes) {
  fBytes = bytes;
  fIsNull = IsAllZero(fBytes);
}

void VUUID::FromBytes(const uint8_t* bytes16) {
  VUUIDBuffer b;
  std::memcpy(b.data(), bytes16, b.size());
  FromBuffer(b);
}

void VUUID::SetNull(bool isNull) {
  // Null means the zero bytes: clearing the flag alone would not make a UUID.
  if (isNull) {
    fBytes.fill(0);
    fIsNull = true;
  }
}

void VUUID::GetString(VString& out) const { GetString(out, false); }

void VUUID::GetString(VString& out, bool withDashes) const {
  static const char kHex[] = "0123456789ABCDEF";
  std::u16string& s = out.StdForModify();
  s.clear();
  s.reserve(36);
  for (size_t i = 0; i < fBytes.size(); ++i) {
    if (withDashes && (i == 4 || i == 6 || i == 8 || i == 10)) s.push_back(u'-');
    s.push_back(UniChar(kHex[fBytes[i] >> 4]));
    s.push_back(UniChar(kHex[fBytes[i] & 0x0F]));
  }
}

bool VUUID::ParseString(const VString& text, VUUIDBuffer& out) {
  std::u16string_view v = text.View();
  if (v.size() == 38 && v.front() == u'{' && v.back() == u'}') v = v.substr(1, 36);
  bool dashed = v.size() == 36;
  if (!dashed && v.size() != 32) return false;
  VUUIDBuffer b;
  size_t p = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    if (dashed && (i == 4 || i == 6 || i == 8 || i == 10)) {
      if (v[p] != u'-') return false;
      ++p;
    }
    int hi = HexDigit(v[p]), lo = HexDigit(v[p + 1]);
    if (hi < 0 || lo < 0) return false;
    b[i] = uint8_t(hi << 4 | lo);
    p += 2;
  }
  out = b;
  return true;
}

void VUUID::FromString(const VString& text) {
  VUUIDBuffer b{};
  if (!ParseString(text, b)) b.fill(0);
  FromBuffer(b);
}

void VUUID::FromValue(const VValueSingle& other) {
  if (other.GetValueKind() == VK_UUID) {
    FromBuffer(static_cast<const VUUID&>(other).fBytes);
  } else if (other.GetValueKind() == VK_STRING && !other.IsNull()) {
    FromString(static_cast<const VString&>(other));
  } else {
    SetNull(true);
  }
}

int VUUID::CompareToSameKind(const VValueSingle& other, bool) const {
  if (other.GetValueKind() != VK_UUID) return IsNull() ? 0 : 1;
  int c = std::memcmp(fBytes.data(), static_cast<const VUUID&>(other).fBytes.data(), fBytes.size());
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool VUUID::EqualToSameKind(const VValueSingle& other, bool) const {
  return other.GetValueKind() == VK_UUID ? fBytes == static_cast<const VUUID&>(other).fBytes : IsNull();
}

size_t VUUID::Hash() const {
  uint64_t a, b;
  std::memcpy(&a, fBytes.data(), 8);
  std::memcpy(&b, fBytes.data() + 8, 8);
  return size_t(a ^ (b * 0x9E3779B97F4A7C15ull));
}

VError VUUID::WriteToStream(VStream* stream, sLONG) const { return stream->PutData(fBytes.data(), fBytes.size()); }

VError VUUID::ReadFromStream(VStream* stream, sLONG) {
  VUUIDBuffer b;
  if (stream->GetBytes(b.data(), b.size()) == VE_OK) FromBuffer(b);
  return stream->GetLastError();
}

}  // namespace vkit
