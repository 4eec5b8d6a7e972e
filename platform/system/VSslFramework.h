// The toolbox's TLS settings on OpenSSL: the default cipher list given to new TLS contexts
// and the library's version text.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace vkit {

class SslFramework {
 public:
  // Replaces the default cipher list once OpenSSL has accepted it (it names at least one
  // cipher it knows); an empty list means the library's own defaults. False, with the list
  // unchanged, when OpenSSL refuses it.
  static bool SetDefaultCipherList(const VString& list);
  // The list set, empty for the library's defaults.
  static VString GetDefaultCipherList();
  // The effective list: the one set, else the library's default list.
  static VString GetEffectiveCipherList();
  static VString GetSSLVersion();
};

}  // namespace vkit
