#include "commands/PacketCommands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/BlobArgument.h"
#include "commands/ChannelCommands.h"
#include "commands/CommandArguments.h"
#include "commands/SerialChannel.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CharsetArguments.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/text/VTextConverters.h"
#include "platform/system/VSerialPort.h"

namespace q7 {

namespace {

constexpr sWORD kErrUnknownCharset = -10512;
constexpr sLONG kRuntimeErrorList = 91;
constexpr sLONG kMessageUnknownCharset = 129;
constexpr sWORD kErrNoChannel = -28;
constexpr sWORD kMessageUsingChannel = 52;
constexpr size_t kSlice = 1 << 20;
constexpr size_t kEndTextStart = 4096;

// Where a packet is read from: a document's number, or 0 for the serial port.
struct PacketSource {
  runtimeq7Link* fLink;
  sLONG fDocument;

  // Up to count bytes appended (exactly count from the port); false on a failed read.
  bool Read(std::string& out, size_t count, size_t& outRead) const {
    outRead = 0;
    const size_t start = out.size();
    out.resize(start + count);
    bool ok;
    if (fDocument)
      ok = ReadChannelDocument(fLink, fDocument, out.data() + start, count, outRead);
    else if ((ok = ReadFromSerialPort(fLink, out.data() + start, count)))
      outRead = count;
    out.resize(start + outRead);
    return ok;
  }
};

vkit::CharSet _InputCharSet(runtimeq7Link* link) {
  const sLONG set = GetLinkContext(link)->GetChannelCharSet(true);
  return set == 0 ? vkit::VTC_UTF_8 : vkit::CharSet(set);
}

// Reads until the bytes end with the end text, which is cut off; what came before a
// failed read or the document's end is kept, with failure.
bool _ReadToEndText(const PacketSource& source, const std::string& end, std::string& out) {
  if (end.empty()) return true;
  out.reserve(kEndTextStart);
  for (;;) {
    size_t read = 0;
    if (!source.Read(out, 1, read) || read == 0) return false;
    if (out.size() >= end.size() && out.compare(out.size() - end.size(), end.size(), end) == 0) {
      out.resize(out.size() - end.size());
      return true;
    }
  }
}

// Reads count bytes (from a document, up to count), in slices so that only what comes is
// held; the end of a document with nothing read is a failure, a failed read keeps nothing.
bool _ReadCount(const PacketSource& source, int64_t count, std::string& out) {
  if (count <= 0) return true;
  for (size_t done = 0; done < size_t(count);) {
    size_t read = 0;
    if (!source.Read(out, std::min(kSlice, size_t(count) - done), read)) {
      out.clear();
      return false;
    }
    if (read == 0) return done > 0;
    done += read;
  }
  return true;
}

}  // namespace

void do_usefilter(runtimeq7Link* link) {
  VDBLanguageContext* context = GetLinkContext(link);
  const bool input = link->fArgumentCount >= 2 && GetLongParam(link, 2) >= 1;
  if (IsStarArgument(link, 1)) {
    context->SetChannelCharSet(input, vkit::VTC_UTF_8);
    return SetOKVariable(link, true);
  }
  const vkit::CharSet charset = GetCharsetParameter(link, 1);
  if (charset == vkit::VTC_UNKNOWN) {
    ThrowErrorQ7(context, kErrUnknownCharset, kRuntimeErrorList, kMessageUnknownCharset, nullptr);
    return SetOKVariable(link, false);
  }
  if (!IsUnicodeMode(link)) return SetOKVariable(link, false);
  context->SetChannelCharSet(input, sLONG(charset));
  SetOKVariable(link, true);
}

void do_envpack(runtimeq7Link* link) {
  sLONG document = 0;
  sLONG n = 1;
  if (link->fArgumentCount >= 2 && GetParamKind(link, 1) == kCV_Time) {
    document = GetTimeParam(link, 1);
    n = 2;
  }
  std::string bytes;
  if (GetParamKind(link, n) == kCV_Blob) {
    std::vector<uint8_t> blob;
    GetBlobParam(link, n, blob);
    if (blob.empty()) return SetOKVariable(link, true);
    bytes.assign(blob.begin(), blob.end());
  } else {
    if (!IsUnicodeMode(link)) return SetOKVariable(link, false);
    vkit::VString text;
    GetStringParam(link, n, text);
    const vkit::CharSet charset = vkit::CharSet(GetLinkContext(link)->GetChannelCharSet(false));
    if (vkit::VTextConverters::ConvertFromVString(text, charset, bytes) != vkit::VE_OK || bytes.empty())
      return SetOKVariable(link, false);
  }
  SetOKVariable(link, WriteToChannel(link, bytes, document));
}

void do_recpack(runtimeq7Link* link) {
  PacketSource source{link, 0};
  sLONG n = 1;
  if (link->fArgumentCount >= 3 && GetParamKind(link, 1) == kCV_Time) {
    source.fDocument = GetTimeParam(link, 1);
    n = 2;
  } else {
    source.fDocument = sLONG(GetLinkContext(link)->GetOpenedFile());
  }
  const vkit::CharSet charset = _InputCharSet(link);
  std::string bytes;
  bool ok;
  const uint8_t endKind = GetParamKind(link, n + 1);
  if (endKind == kCV_Text || endKind == kCV_Unicode || endKind == kCV_String || endKind == kCV_StrFix) {
    vkit::VString endText;
    GetStringParam(link, n + 1, endText);
    std::string end;
    vkit::VTextConverters::ConvertFromVString(endText, charset, end);
    ok = _ReadToEndText(source, end, bytes);
  } else {
    ok = _ReadCount(source, int64_t(GetLongParam(link, n + 1)), bytes);
  }
  if (GetParamKind(link, n) == kCV_Blob) {
    SetBlobParam(link, n, bytes.data(), sLONG(bytes.size()));
  } else {
    vkit::CharSet set = charset;
    const sLONG bom = GetBOMSizeIfUnicodeAndAdjustCharSet(set, bytes.data(), sLONG(bytes.size()));
    vkit::VString text;
    if (vkit::VTextConverters::ConvertToVString(bytes.data() + bom, bytes.size() - size_t(bom), set, text) != vkit::VE_OK) {
      text = vkit::VString();
      ok = false;
    }
    SetStringParam(link, n, text);
  }
  SetOKVariable(link, ok);
}

void do_recbuf(runtimeq7Link* link) {
  vkit::VSerialPort* port = GetChannelPort(link);
  if (!port) {
    procerr(GetLinkContext(link), kMessageUsingChannel, kErrNoChannel);
    return SetOKVariable(link, false);
  }
  const sLONG waiting = port->CountAvailableBytes();
  if (waiting <= 0) {
    SetStringParam(link, 1, vkit::VString());
    return SetOKVariable(link, waiting == 0);
  }
  std::string bytes(size_t(waiting), '\0');
  bytes.resize(size_t(port->Read(bytes.data(), waiting)));
  if (!IsUnicodeMode(link)) return SetOKVariable(link, false);
  vkit::VString text;
  const sLONG set = GetLinkContext(link)->GetChannelCharSet(true);
  if (set != 0 && vkit::VTextConverters::ConvertToVString(bytes.data(), bytes.size(), vkit::CharSet(set), text) != vkit::VE_OK)
    return SetOKVariable(link, false);
  SetStringParam(link, 1, text);
  SetOKVariable(link, true);
}

}  // namespace q7
