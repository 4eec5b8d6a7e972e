// A path of element names being walked: "Settings/General/Size", a leading, doubled or
// trailing "/" skipped; a name may end with "[n]" to take the n-th element of that name.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

class VXmlNodePath {
 public:
  explicit VXmlNodePath(const vkit::VString& path);

  // The next name; false when none is left. Every call counts, the last one too.
  bool GetNextToken(vkit::VString& outToken);
  bool IsSingleName() const { return fSingleName; }
  vkit::sLONG GetTokenCount() const { return fTokenCount; }

 private:
  vkit::VString fRest;
  bool fSingleName;
  vkit::sLONG fTokenCount = 0;
};

}  // namespace q7
