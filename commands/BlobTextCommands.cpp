#include "commands/BlobTextCommands.h"

#include <algorithm>
#include <string>

#include "commands/BlobArgument.h"
#include "commands/CommandArguments.h"
#include "commands/ModeText.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/values/text/LegacyScript.h"
#include "language/values/text/LegacyText.h"
#include "language/values/text/VUniToMacConverter.h"
#include "platform/bedrock/text/VTextConverters.h"

namespace q7 {

namespace {

enum TextLayout : sLONG {
  kMacZero = 0,
  kMacPascal = 1,
  kMacWord = 2,
  kMacBare = 3,
  kUTF8Zero = 4,
  kUTF8Long = 5,
  kUTF8Bare = 6
};
constexpr size_t kPascalMax = 255;
constexpr size_t kWordMax = 32000;

// The text's bytes in the legacy Mac code page, uncut (layouts 0 and 3 have no limit).
bool _MacBytes(const vkit::VString& text, std::string& out) {
  out.clear();
  if (text.IsNullOrEmpty()) return true;
  const VUniToMacConverter* converter = GetDefaultUniToMacConverter();
  if (!converter) return false;
  out.resize(size_t(text.GetLength()) * 4 + 4);  // four bytes a unit at worst
  const vkit::UniChar* in = text.GetCPointer();
  auto* begin = reinterpret_cast<unsigned char*>(out.data());
  unsigned char* end = begin;
  converter->Uni2Mac(in, end, begin + out.size(), text.GetLength());
  out.resize(size_t(end - begin));
  return true;
}

}  // namespace

void do_TextToBlob(runtimeq7Link* link) {
  sLONG layout = kMacZero;
  if (!IsStarArgument(link, 3)) GetLongOptParam(link, 3, layout);
  if (layout < kMacZero || layout > kUTF8Bare) return;
  vkit::VString text;
  if (!GetStringParam(link, 1, text)) return SetOKVariable(link, false);
  std::string body, bytes;
  if (layout <= kMacBare) {
    if (!_MacBytes(text, body)) {
      ReportBlobMemoryError(link);
      return SetOKVariable(link, false);
    }
  } else {
    body = text.ToUTF8();
  }
  switch (layout) {
    case kMacPascal:
      body.resize(std::min(body.size(), kPascalMax));
      bytes = char(uint8_t(body.size())) + body;
      break;
    case kMacWord:
      body.resize(std::min(body.size(), kWordMax));
      bytes = {char(body.size() >> 8), char(body.size() & 0xFF)};
      bytes += body;
      break;
    case kUTF8Long: {
      const uint32_t n = uint32_t(body.size());
      bytes = {char(n >> 24), char(n >> 16), char(n >> 8), char(n)};
      bytes += body;
      break;
    }
    case kMacZero:
    case kUTF8Zero:
      bytes = body + '\0';
      break;
    default:
      bytes = body;
  }
  SetOKVariable(link, WriteBytesToBlobArgument(link, bytes.data(), bytes.size()));
}

void do_BlobToText(runtimeq7Link* link) {
  sLONG layout = kMacZero;
  GetLongOptParam(link, 2, layout);
  if (layout < kMacZero || layout > kUTF8Bare) return;
  BlobBytes blob;
  const bool withOffset = HasArgument(link, 3);
  const int64_t offset = withOffset ? GetLongParam(link, 3) : 0;
  if (!ReadBlobArgument(link, 1, false, blob) || offset < 0 || offset > int64_t(blob.size())) {
    ReturnModeText(link, vkit::VString());
    return SetOKVariable(link, false);
  }
  const int64_t size = int64_t(blob.size());
  const uint8_t* data = blob.data();
  int64_t start = offset, length = 0;
  bool terminated = false;
  switch (layout) {
    case kMacZero:
    case kUTF8Zero: {
      const auto* zero = std::find(data + offset, data + size, uint8_t(0));
      length = zero - (data + offset);
      terminated = zero != data + size;
      break;
    }
    case kMacPascal:
      if (offset < size) {
        length = data[offset];
        start = offset + 1;
      }
      break;
    case kMacWord:
      if (size - offset >= 2) {
        length = int16_t(uint16_t(data[offset] << 8 | data[offset + 1]));
        start = offset + 2;
      }
      break;
    case kUTF8Long:
      if (size - offset >= 4) {
        length = int32_t(uint32_t(data[offset]) << 24 | uint32_t(data[offset + 1]) << 16 |
                         uint32_t(data[offset + 2]) << 8 | data[offset + 3]);
        start = offset + 4;
      }
      break;
    case kMacBare: {
      sLONG asked = 0;
      length = GetLongOptParam(link, 4, asked) ? asked : size - offset;
      break;
    }
    default: {
      sLONG asked = 0;
      length = GetLongOptParam(link, 4, asked) && asked != 0 ? asked : size - offset;
    }
  }
  length = std::clamp<int64_t>(length, 0, size - start);
  bool ok = true;
  if (layout >= kUTF8Zero) {
    vkit::VString text;
    ok = vkit::VTextConverters::ConvertToVString(data + start, vkit::VSize(length), vkit::VTC_UTF_8, text) ==
         vkit::VE_OK;
    ReturnModeText(link, ok ? text : vkit::VString());
  } else if (IsUnicodeMode(link)) {
    vkit::VString text;
    MacStringToVString(data + start, sLONG(length), text);
    returnString(link, text);
  } else {
    SetResultMacBytes(link, data + start, sLONG(length));
  }
  if (withOffset) SetLongParam(link, 3, sLONG(start + length + (terminated ? 1 : 0)));
  SetOKVariable(link, ok);
}

}  // namespace q7
