#include "language/values/text/LegacyText.h"

#include <algorithm>
#include <new>

#include "language/values/text/LegacyScript.h"

namespace q7 {

using namespace vkit;

bool MacStringToVString(const void* bytes, sLONG length, VString& outString, const VUniToMacConverter* converter) {
  if (length <= 0) {
    outString.Clear();
    return true;
  }
  if (!converter || !bytes) {
    outString.Clear();
    return false;
  }
  // Each character gives exactly one unit and takes at least one byte: length units suffice.
  std::u16string& units = outString.StdForModify();
  try {
    units.resize(size_t(length));
  } catch (const std::bad_alloc&) {
    outString.Clear();
    return false;
  }
  const auto* in = static_cast<const unsigned char*>(bytes);
  UniChar* out = units.data();
  bool all = converter->Mac2Uni(in, out, units.data() + units.size(), length);
  units.resize(size_t(out - units.data()));
  return all;
}

bool MacStringToVString(const void* bytes, sLONG length, VString& outString) {
  return MacStringToVString(bytes, length, outString, GetDefaultUniToMacConverter());
}

sLONG VStringToQ7TextHandle(const VString& text, std::string& outBlock) {
  outBlock.clear();
  if (text.IsNullOrEmpty()) return 0;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) return -3;
  size_t room = std::min<size_t>(size_t(text.GetLength()) * 4 + 10, kMaxLegacyTextSize);
  try {
    outBlock.resize(room);
  } catch (const std::bad_alloc&) {
    return -3;
  }
  const UniChar* in = text.GetCPointer();
  auto* start = reinterpret_cast<unsigned char*>(outBlock.data());
  unsigned char* out = start;
  converter->Uni2Mac(in, out, start + room, text.GetLength());
  outBlock.resize(size_t(out - start));
  return 0;
}

sLONG VStringToMacPString(const VString& text, unsigned char* outPString, sLONG size, bool* outCut) {
  if (outCut) *outCut = false;
  if (!outPString || size <= 0) return 0;
  size = std::min<sLONG>(size, 256);
  outPString[0] = 0;
  if (text.IsNullOrEmpty()) return 0;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) {
    if (outCut) *outCut = true;
    return 0;
  }
  const UniChar* in = text.GetCPointer();
  unsigned char* out = outPString + 1;
  bool all = converter->Uni2Mac(in, out, outPString + size, text.GetLength());
  outPString[0] = uint8_t(out - (outPString + 1));
  if (outCut) *outCut = !all;
  return 0;
}

VString MacPStringToVString(const unsigned char* pstring) {
  VString s;
  if (pstring) MacStringToVString(pstring + 1, pstring[0], s);
  return s;
}

}  // namespace q7
