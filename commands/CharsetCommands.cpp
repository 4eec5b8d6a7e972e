#include "commands/CharsetCommands.h"

#include <map>
#include <mutex>
#include <string>

#include "commands/ModeText.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/ArgumentWriters.h"
#include "language/engine/arguments/CharsetArguments.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/errors/LanguageErrors.h"
#include "platform/bedrock/streams/VPtrStream.h"
#include "platform/bedrock/text/VTextConverters.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

namespace {

constexpr sWORD kErrUnknownCharset = -10512;
constexpr sLONG kRuntimeErrorList = 91;
constexpr sLONG kMessageUnknownCharset = 129;

std::mutex gBlocksLock;
std::map<uintptr_t, size_t>& _Blocks() {
  static std::map<uintptr_t, size_t> sBlocks;
  return sBlocks;
}

// A decimal or "0x" hexadecimal number of the whole text; false for anything else.
bool _ParseNumber(const std::string& text, uint64_t& out) {
  if (text.empty() || text.size() > 18) return false;
  size_t used = 0;
  try {
    const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    out = std::stoull(hex ? text.substr(2) : text, &used, hex ? 16 : 10);
    return used == (hex ? text.size() - 2 : text.size());
  } catch (...) {
    return false;
  }
}

// The charset argument's name, when it is a name.
vkit::VString _CharsetName(runtimeq7Link* link, sLONG n) {
  const uint8_t kind = GetParamKind(link, n);
  if (kind == kCV_Text || kind == kCV_Unicode || kind == kCV_String || kind == kCV_StrFix)
    return GetStringParamOrEmpty(link, n);
  return vkit::VString();
}

}  // namespace

void RegisterTextMemoryBlock(const void* address, size_t size) {
  std::lock_guard<std::mutex> lock(gBlocksLock);
  _Blocks()[reinterpret_cast<uintptr_t>(address)] = size;
}

void UnregisterTextMemoryBlock(const void* address) {
  std::lock_guard<std::mutex> lock(gBlocksLock);
  _Blocks().erase(reinterpret_cast<uintptr_t>(address));
}

bool CopyRegisteredMemory(const vkit::VString& designation, std::vector<uint8_t>& out) {
  const std::string text = designation.ToUTF8();
  const size_t colon = text.find(':');
  uint64_t address = 0, length = 0;
  if (colon == std::string::npos || !_ParseNumber(text.substr(0, colon), address) ||
      !_ParseNumber(text.substr(colon + 1), length))
    return false;
  std::lock_guard<std::mutex> lock(gBlocksLock);
  const auto& blocks = _Blocks();
  auto it = blocks.upper_bound(uintptr_t(address));
  if (it == blocks.begin()) return false;
  --it;
  const uint64_t offset = address - it->first;
  if (offset > it->second || length > it->second - offset) return false;
  const auto* from = reinterpret_cast<const uint8_t*>(uintptr_t(address));
  out.assign(from, from + length);
  return true;
}

// Convert from text: the text's bytes in the set into the BLOB of argument 3.
void do_ConvertFromText(runtimeq7Link* link) {
  const vkit::VString text = GetStringParamOrEmpty(link, 1);
  vkit::CharSet charset = GetCharsetParameter(link, 2);
  if (text.IsEmpty()) {
    SetBlobParam(link, 3, nullptr, 0);
    SetOKVariable(link, false);
    return;
  }
  if (charset == vkit::VTC_UNKNOWN) {
    if (_CharsetName(link, 2) == vkit::VString(kMemoryAddressCharset)) {
      std::vector<uint8_t> bytes;
      if (CopyRegisteredMemory(text, bytes)) SetBlobParam(link, 3, bytes.data(), sLONG(bytes.size()));
      SetOKVariable(link, false);
      return;
    }
    ThrowErrorQ7(GetLinkContext(link), kErrUnknownCharset, kRuntimeErrorList, kMessageUnknownCharset, nullptr);
    SetOKVariable(link, false);
    return;
  }
  std::string bytes;
  const bool ok = vkit::VTextConverters::ConvertFromVString(text, charset, bytes) == vkit::VE_OK;
  SetBlobParam(link, 3, bytes.data(), sLONG(bytes.size()));
  SetOKVariable(link, ok);
}

// Convert to text: the BLOB's bytes read in the set; a byte-order mark of a Unicode set
// is skipped and may correct the set.
void do_ConvertToText(runtimeq7Link* link) {
  std::vector<uint8_t> bytes;
  const bool read = GetBlobParam(link, 1, bytes);
  vkit::CharSet charset = GetCharsetParameter(link, 2);
  if (!read || bytes.empty()) {
    ReturnModeText(link, vkit::VString());
    SetOKVariable(link, false);
    return;
  }
  if (charset == vkit::VTC_UNKNOWN) {
    if (_CharsetName(link, 2) == vkit::VString(kValueBagCharset)) {
      vkit::VValueBag bag;
      vkit::VPtrStream stream(bytes.data(), bytes.size());
      bool ok = stream.OpenReading() == vkit::VE_OK && bag.ReadFromStream(&stream) == vkit::VE_OK;
      stream.CloseReading();
      vkit::VString xml;
      if (ok) bag.DumpXML(xml, vkit::VString("bag"));
      ReturnModeText(link, xml);
      SetOKVariable(link, ok);
      return;
    }
    ThrowErrorQ7(GetLinkContext(link), kErrUnknownCharset, kRuntimeErrorList, kMessageUnknownCharset, nullptr);
    ReturnModeText(link, vkit::VString());
    SetOKVariable(link, false);
    return;
  }
  const sLONG bom = GetBOMSizeIfUnicodeAndAdjustCharSet(charset, bytes.data(), sLONG(bytes.size()));
  vkit::VString text;
  const bool ok = vkit::VTextConverters::ConvertToVString(bytes.data() + bom, bytes.size() - size_t(bom), charset,
                                                          text) == vkit::VE_OK;
  ReturnModeText(link, text);
  SetOKVariable(link, ok);
}

}  // namespace q7
