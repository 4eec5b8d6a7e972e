#include "platform/wirenet/VHTTPClient.h"

#include <curl/curl.h>

#include <mutex>

#include "platform/bedrock/errors/VErrorContext.h"

namespace vkit {

namespace {

struct Collected {
  std::vector<uint8_t>* fBody;
  size_t fMax;
  bool fTooLarge = false;
};

size_t Collect(char* data, size_t size, size_t count, void* context) {
  auto* c = static_cast<Collected*>(context);
  const size_t n = size * count;
  if (c->fBody->size() + n > c->fMax) {
    c->fTooLarge = true;
    return 0;  // stops the transfer
  }
  c->fBody->insert(c->fBody->end(), reinterpret_cast<uint8_t*>(data), reinterpret_cast<uint8_t*>(data) + n);
  return n;
}

}  // namespace

VError VHTTPClient::Get() {
  static std::once_flag sInit;
  std::call_once(sInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  fStatus = 0;
  fBody.clear();
  CURL* curl = curl_easy_init();
  if (!curl) return ThrowError(VE_HTTP_CLIENT_FAILED, VString("no HTTP session"));
  const std::string url = fURL.ToUTF8();
  Collected collected{&fBody, fMaxBody};
  char reason[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(fTimeout));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collected);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, reason);
  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    fBody.clear();
    VString why(collected.fTooLarge ? "the response body is too large" : (*reason ? reason : curl_easy_strerror(code)));
    return ThrowError(VE_HTTP_CLIENT_FAILED, fURL, why);
  }
  fStatus = sLONG(status);
  return VE_OK;
}

}  // namespace vkit
