#include "database/security/PasswordHash.h"

#include <atomic>
#include <charconv>
#include <cstring>

#include "platform/bedrock/streams/Base64Coder.h"
#include "platform/bedrock/streams/VChecksum.h"
#include "platform/bedrock/streams/VKeyDerivation.h"

namespace q7 {

using namespace vkit;

namespace {

constexpr char kScheme[] = "SCRAM-SHA-256$";
constexpr size_t kSaltSize = 16;
constexpr uint32_t kMinIterations = 4096;
std::atomic<uint32_t> sIterations{100000};

std::string B64(const uint8_t* data, size_t size) {
  std::string out;
  Base64Coder::Encode(data, size, out);
  return out;
}

bool SHA256(const uint8_t* data, size_t size, uint8_t* out) {
  return VChecksum::Compute(VChecksum::Algorithm::kSHA256, data, size, out);
}

// StoredKey and ServerKey of a password under a salt (RFC 5802).
bool ScramKeys(const std::string& password, const std::string& salt, uint32_t iterations, uint8_t* storedKey,
               uint8_t* serverKey) {
  uint8_t salted[32], clientKey[32];
  bool ok = VKeyDerivation::PBKDF2_HMAC_SHA256(password.data(), password.size(), salt.data(), salt.size(), iterations,
                                               salted, sizeof salted) &&
            VKeyDerivation::HMAC_SHA256(salted, sizeof salted, "Client Key", 10, clientKey) &&
            SHA256(clientKey, sizeof clientKey, storedKey) &&
            VKeyDerivation::HMAC_SHA256(salted, sizeof salted, "Server Key", 10, serverKey);
  memset(salted, 0, sizeof salted);
  memset(clientKey, 0, sizeof clientKey);
  return ok;
}

struct Verifier {
  uint32_t fIterations = 0;
  std::string fSalt, fStoredKey, fServerKey;
};

bool ParseVerifier(const std::string& text, Verifier& out) {
  if (text.compare(0, sizeof kScheme - 1, kScheme) != 0) return false;
  std::string rest = text.substr(sizeof kScheme - 1);
  size_t colon = rest.find(':'), dollar = rest.find('$'), colon2 = rest.find(':', dollar);
  if (colon == std::string::npos || dollar == std::string::npos || colon2 == std::string::npos || colon > dollar)
    return false;
  auto [end, ec] = std::from_chars(rest.data(), rest.data() + colon, out.fIterations);
  if (ec != std::errc() || end != rest.data() + colon || out.fIterations == 0) return false;
  return Base64Coder::Decode(rest.substr(colon + 1, dollar - colon - 1), out.fSalt, eBase64_Strict) &&
         Base64Coder::Decode(rest.substr(dollar + 1, colon2 - dollar - 1), out.fStoredKey, eBase64_Strict) &&
         Base64Coder::Decode(rest.substr(colon2 + 1), out.fServerKey, eBase64_Strict) && out.fStoredKey.size() == 32 &&
         out.fServerKey.size() == 32 && !out.fSalt.empty();
}

int HexDigit(UniChar c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

void GetPasswordDigest(const VString& password, VString& outDigest) {
  outDigest.Clear();
  if (password.IsNullOrEmpty()) return;
  std::string bytes;
  bytes.reserve(size_t(password.GetLength()) * 2 + 2);
  for (VIndex i = 0; i < password.GetLength(); ++i) {
    UniChar c = password.GetCPointer()[i];
    bytes.push_back(char(c & 0xFF));
    bytes.push_back(char(c >> 8));
  }
  bytes.append(2, '\0');
  uBYTE md5[16];
  if (!VChecksum::Compute(VChecksum::Algorithm::kMD5, bytes.data(), bytes.size(), md5)) return;
  VChecksum::EncodeBase64(md5, sizeof md5, outDigest);
}

bool IsEqualPasswordDigests(const VString& given, const VString& stored) {
  if (given.IsNullOrEmpty()) return stored.IsNullOrEmpty();
  if (stored.IsNullOrEmpty()) return false;
  if (given.EqualToStringRaw(stored)) return true;
  static const VString kPrefix("flex(&h");
  if (given.GetLength() != 40 || given.GetCPointer()[39] != ')') return false;
  for (VIndex i = 0; i < 7; ++i)
    if (given.GetCPointer()[i] != kPrefix.GetCPointer()[i]) return false;
  uint8_t bytes[16];
  for (int i = 0; i < 16; ++i) {
    int hi = HexDigit(given.GetCPointer()[7 + 2 * i]), lo = HexDigit(given.GetCPointer()[8 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    bytes[i] = uint8_t(hi << 4 | lo);
  }
  VString b64;
  VChecksum::EncodeBase64(bytes, sizeof bytes, b64);
  return b64.EqualToStringRaw(stored);
}

bool IsSlowPasswordHash(const VString& stored) {
  return stored.ToUTF8().compare(0, sizeof kScheme - 1, kScheme) == 0;
}

VString MakeSlowPasswordHash(const VString& password) {
  uint8_t salt[kSaltSize], storedKey[32], serverKey[32];
  uint32_t iterations = GetPasswordHashIterations();
  std::string utf8 = password.ToUTF8();
  VString out;
  if (VKeyDerivation::RandomBytes(salt, sizeof salt) &&
      ScramKeys(utf8, std::string(reinterpret_cast<char*>(salt), sizeof salt), iterations, storedKey, serverKey))
    out = VString((kScheme + std::to_string(iterations) + ":" + B64(salt, sizeof salt) + "$" + B64(storedKey, 32) +
                   ":" + B64(serverKey, 32))
                      .c_str());
  std::fill(utf8.begin(), utf8.end(), '\0');
  return out;
}

bool VerifySlowPasswordHash(const VString& password, const VString& stored) {
  Verifier v;
  if (!ParseVerifier(stored.ToUTF8(), v)) return false;
  uint8_t storedKey[32], serverKey[32];
  std::string utf8 = password.ToUTF8();
  bool ok = ScramKeys(utf8, v.fSalt, v.fIterations, storedKey, serverKey) &&
            VKeyDerivation::ConstantTimeEqual(storedKey, v.fStoredKey.data(), 32);
  std::fill(utf8.begin(), utf8.end(), '\0');
  return ok;
}

void SetPasswordHashIterations(uint32_t iterations) { sIterations.store(std::max(iterations, kMinIterations)); }
uint32_t GetPasswordHashIterations() { return sIterations.load(); }

}  // namespace q7
