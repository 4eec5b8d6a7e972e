// Builds our JSON values from simdjson's on-demand walk of a padded UTF-8 buffer. Numbers
// and strings are read from their raw text here: numbers keep -0 and values beyond 64-bit
// integers, strings are unescaped straight into UTF-16 (lone surrogate escapes included,
// which UTF-8 cannot carry).
#pragma once

#include <string>

#include "platform/bedrock/json/VJSONValue.h"

namespace vkit {

class VJSONImporterBuilder {
 public:
  // data holds size bytes followed by at least the simdjson padding.
  VJSONImporterBuilder(const char* data, VSize size) : fData(data), fSize(size) {}

  VError Build(VJSONValue& out);

  // Where the failure was (an offset into the data, -1 when unknown) and why.
  sLONG8 GetErrorOffset() const { return fErrorOffset; }
  const std::string& GetReason() const { return fReason; }

 private:
  struct Walker;
  VError _Fail(VError err, const char* at, std::string reason);

  const char* fData;
  VSize fSize;
  sLONG8 fErrorOffset = -1;
  std::string fReason;
};

}  // namespace vkit
