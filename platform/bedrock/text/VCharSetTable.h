// The one table of the toolbox's character sets: code, IANA name, MIBenum, ICU converter.
#pragma once

#include <span>

#include "platform/bedrock/text/CharSet.h"

namespace vkit {

struct VCharSetInfo {
  CharSet fCharSet;
  const char* fName;     // the name shown and written (IANA preferred name where there is one)
  sLONG fMIBEnum;        // IANA MIBenum, 0 when IANA has none
  const char* fICUName;  // the ICU converter name
  bool fWeb;             // offered for web pages
};

// Every character set, in the order lists show them.
std::span<const VCharSetInfo> GetCharSetTable();
// The entry of a code, nullptr when unknown.
const VCharSetInfo* FindCharSetInfo(CharSet charSet);

}  // namespace vkit
