#include "platform/system/VSslFramework.h"

#include <openssl/ssl.h>

#include <mutex>

namespace vkit {

namespace {

std::mutex sMutex;
std::string sCipherList;  // empty: the library's defaults

// A TLS context with that list, or the library's defaults for an empty one.
SSL_CTX* NewContext(const std::string& list) {
  SSL_CTX* ctx = SSL_CTX_new(TLS_method());
  if (ctx && !list.empty() && SSL_CTX_set_cipher_list(ctx, list.c_str()) != 1) {
    SSL_CTX_free(ctx);
    return nullptr;
  }
  return ctx;
}

}  // namespace

bool SslFramework::SetDefaultCipherList(const VString& list) {
  std::string utf8 = list.ToUTF8();
  SSL_CTX* ctx = NewContext(utf8);
  if (!ctx) return false;
  SSL_CTX_free(ctx);
  std::lock_guard lock(sMutex);
  sCipherList = utf8;
  return true;
}

VString SslFramework::GetDefaultCipherList() {
  std::lock_guard lock(sMutex);
  return VString(sCipherList.c_str());
}

VString SslFramework::GetEffectiveCipherList() {
  std::string list;
  {
    std::lock_guard lock(sMutex);
    list = sCipherList;
  }
  SSL_CTX* ctx = NewContext(list);
  if (!ctx) return VString();
  SSL* ssl = SSL_new(ctx);
  std::string out;
  for (int i = 0; ssl; ++i) {
    const char* name = SSL_get_cipher_list(ssl, i);
    if (!name) break;
    if (!out.empty()) out += ':';
    out += name;
  }
  if (ssl) SSL_free(ssl);
  SSL_CTX_free(ctx);
  return VString(out.c_str());
}

VString SslFramework::GetSSLVersion() { return VString(OpenSSL_version(OPENSSL_VERSION)); }

}  // namespace vkit
