#include "platform/bedrock/values/ParseXMLValue.h"

#include <cerrno>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/bedrock/values/VBoolean.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VLong8.h"
#include "platform/bedrock/values/VReal.h"

namespace vkit {

VValueSingle* ParseXMLValue(const VString& text) {
  VString trimmed(text);
  trimmed.TrimeSpaces();
  if (trimmed.IsEmpty()) return nullptr;
  if (trimmed.EqualToUSASCIICString("true")) return new VBoolean(true);
  if (trimmed.EqualToUSASCIICString("false")) return new VBoolean(false);
  std::string utf8 = trimmed.ToUTF8();
  const char* begin = utf8.c_str();
  char* end = nullptr;
  errno = 0;
  long long whole = std::strtoll(begin, &end, 10);
  if (*end == 0 && errno == 0) {
    if (whole >= std::numeric_limits<sLONG>::min() && whole <= std::numeric_limits<sLONG>::max()) {
      auto* v = new VLong;
      v->FromLong(sLONG(whole));
      return v;
    }
    auto* v = new VLong8;
    v->FromLong8(sLONG8(whole));
    return v;
  }
  errno = 0;
  double real = std::strtod(begin, &end);
  bool plainNumber = utf8.find_first_not_of("0123456789+-.eE") == std::string::npos;
  if (*end == 0 && errno == 0 && plainNumber) return new VReal(real);
  return new VString(trimmed);
}

}  // namespace vkit
