#include "platform/bedrock/streams/VChecksum.h"

#include <openssl/evp.h>

#include "platform/bedrock/streams/Base64Coder.h"
#include "platform/bedrock/text/VString.h"

namespace vkit {

namespace {

const EVP_MD* MDFor(VChecksum::Algorithm algorithm) {
  switch (algorithm) {
    case VChecksum::Algorithm::kMD5: return EVP_md5();
    case VChecksum::Algorithm::kSHA1: return EVP_sha1();
    case VChecksum::Algorithm::kSHA256: return EVP_sha256();
  }
  return nullptr;
}

EVP_MD_CTX* Ctx(void* p) { return static_cast<EVP_MD_CTX*>(p); }

}  // namespace

VChecksum::VChecksum(Algorithm algorithm) : fContext(EVP_MD_CTX_new()), fMD(MDFor(algorithm)) {
  fSize = fMD ? VSize(EVP_MD_get_size(static_cast<const EVP_MD*>(fMD))) : 0;
  Reset();
}

VChecksum::~VChecksum() { EVP_MD_CTX_free(Ctx(fContext)); }

void VChecksum::Reset() {
  fOk = fContext && fMD && EVP_DigestInit_ex(Ctx(fContext), static_cast<const EVP_MD*>(fMD), nullptr) == 1;
}

bool VChecksum::Update(const void* data, VSize size) {
  if (size == 0) return fOk;
  fOk = fOk && EVP_DigestUpdate(Ctx(fContext), data, size) == 1;
  return fOk;
}

bool VChecksum::UpdateStringUTF8(const VString& text) {
  const std::string utf8 = text.ToUTF8();
  return Update(utf8.data(), utf8.size());
}

bool VChecksum::GetChecksum(uBYTE* out) {
  unsigned int n = 0;
  const bool ok = fOk && EVP_DigestFinal_ex(Ctx(fContext), out, &n) == 1 && VSize(n) == fSize;
  Reset();
  return ok;
}

bool VChecksum::GetChecksumHex(VString& out) {
  uBYTE digest[EVP_MAX_MD_SIZE];
  out.Clear();
  if (!GetChecksum(digest)) return false;
  EncodeHex(digest, fSize, out);
  return true;
}

bool VChecksum::Compute(Algorithm algorithm, const void* data, VSize size, uBYTE* out) {
  unsigned int n = 0;
  return EVP_Digest(data, size, out, &n, MDFor(algorithm), nullptr) == 1;
}

void VChecksum::EncodeHex(const uBYTE* checksum, VSize size, VString& out) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::u16string text(size * 2, u'0');
  for (VSize i = 0; i < size; ++i) {
    text[2 * i] = UniChar(kHex[checksum[i] >> 4]);
    text[2 * i + 1] = UniChar(kHex[checksum[i] & 15]);
  }
  out = VString(std::move(text));
}

void VChecksum::EncodeBase64(const uBYTE* checksum, VSize size, VString& out) {
  Base64Coder::Encode(checksum, size, out);
}

}  // namespace vkit
