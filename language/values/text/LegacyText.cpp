#include "language/values/text/LegacyText.h"

#include <algorithm>
#include <new>

#include "language/values/runtime/MacHandles.h"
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

namespace {

// The block size the conversions ask for: room for the worst case of four bytes a unit,
// never above the legacy text limit.
sLONG _BlockSizeFor(sLONG units) {
  return sLONG(std::min<sLONG8>(sLONG8(units) * 4 + 10, kMaxLegacyTextSize));
}

// Converts the units into room bytes at out; the number of bytes produced.
sLONG _ToMac(const VUniToMacConverter& converter, const UniChar* units, sLONG count, unsigned char* out, sLONG room) {
  unsigned char* end = out;
  converter.Uni2Mac(units, end, out + room, count);
  return sLONG(end - out);
}

sLONG _NewTextHandle(const UniChar* units, sLONG count, char*** outBlock) {
  *outBlock = nullptr;
  if (!units || count <= 0) return 0;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) return -3;
  char** block = nouvhandle(_BlockSizeFor(count));
  if (!block) return -3;
  sLONG n = _ToMac(*converter, units, count, reinterpret_cast<unsigned char*>(*block), GetHandleSize(block));
  if (n == 0) {
    effhandle(block);
    return 0;
  }
  sethsize(block, n);  // shrinking never fails
  *outBlock = block;
  return 0;
}

sLONG _IntoTextHandle(const VString& text, char** block) {
  if (!block) return -3;
  if (text.IsNullOrEmpty()) return sethsize(block, 0) == 0 ? 0 : -3;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) return -3;
  sLONG size = _BlockSizeFor(text.GetLength());
  if (sethsize(block, size) != 0) return -3;
  sLONG n = _ToMac(*converter, text.GetCPointer(), text.GetLength(), reinterpret_cast<unsigned char*>(*block), size - 1);
  sethsize(block, n);
  return 0;
}

sLONG _ToPString(const UniChar* units, sLONG count, unsigned char* outPString, sLONG size, bool* outCut) {
  if (outCut) *outCut = false;
  if (!outPString || size <= 0) return 0;
  size = std::min<sLONG>(size, 256);
  outPString[0] = 0;
  if (!units || count <= 0) return 0;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) {
    if (outCut) *outCut = true;
    return 0;
  }
  const UniChar* in = units;
  unsigned char* out = outPString + 1;
  bool all = converter->Uni2Mac(in, out, outPString + size, count);
  outPString[0] = uint8_t(out - (outPString + 1));
  if (outCut) *outCut = !all;
  return 0;
}

}  // namespace

sLONG VStringToQ7TextHandle(const VString& text, char*** outBlock) {
  return _NewTextHandle(text.IsNullOrEmpty() ? nullptr : text.GetCPointer(), text.GetLength(), outBlock);
}

sLONG VStringToQ7TextHandle(const VInlineString& text, char*** outBlock) {
  return _NewTextHandle(text.fString, text.fLength, outBlock);
}

sLONG VStringToQ7TextHandle(const VString& text, char** block) { return _IntoTextHandle(text, block); }

sLONG VStringToQ7TextHandleUnbounded(const VString& text, char** block) { return _IntoTextHandle(text, block); }

sLONG VStringToMacPString(const VString& text, unsigned char* outPString, sLONG size, bool* outCut) {
  return _ToPString(text.IsNullOrEmpty() ? nullptr : text.GetCPointer(), text.GetLength(), outPString, size, outCut);
}

sLONG VStringToMacPString(const VInlineString& text, unsigned char* outPString, sLONG size, bool* outCut) {
  return _ToPString(text.fString, text.fLength, outPString, size, outCut);
}

VString MacPStringToVString(const unsigned char* pstring) {
  VString s;
  if (pstring) MacStringToVString(pstring + 1, pstring[0], s);
  return s;
}

sLONG WholeCharsLength(const void* bytes, sLONG length, sLONG max) {
  if (!bytes || length <= 0 || max <= 0) return 0;
  if (length <= max) return length;
  if (!scriptmanager) return max;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter || !converter->IsDoubleByte()) return max;
  // Steps one character at a time over the whole text, so that a lead byte just before
  // max is read with its trail byte beyond it.
  const auto* start = static_cast<const unsigned char*>(bytes);
  const unsigned char* in = start;
  sLONG fit = 0;
  while (in - start < length) {
    UniChar unit;
    UniChar* out = &unit;
    const unsigned char* before = in;
    converter->Mac2Uni(in, out, &unit + 1, length - sLONG(in - start));
    if (in == before || in - start > max) break;
    fit = sLONG(in - start);
  }
  return fit;
}

}  // namespace q7
