#include "platform/bedrock/text/VTextConverters.h"

#include <unicode/ucnv.h>

#include <cctype>
#include <cstring>
#include <map>
#include <mutex>

#include "platform/bedrock/kernel/VRefPtr.h"
#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/text/VCharSetTable.h"
#include "platform/bedrock/text/VICUTextConverter.h"
#include "platform/bedrock/text/VUTF16Converter.h"
#include "platform/bedrock/text/VUTF8Converter.h"

namespace vkit {

namespace {

std::mutex gMutex;

std::map<CharSet, VRefPtr<VTextConverter>>& Converters() {
  static auto* sConverters = new std::map<CharSet, VRefPtr<VTextConverter>>();  // kept until exit
  return *sConverters;
}

VTextConverter* MakeConverter(CharSet charSet) {
  switch (charSet) {
    case VTC_UTF_8: return new VUTF8Converter();
    case VTC_UTF_16_BIGENDIAN: return new VUTF16Converter(true);
    case VTC_UTF_16_SMALLENDIAN: return new VUTF16Converter(false);
    default: break;
  }
  const VCharSetInfo* info = FindCharSetInfo(charSet);
  return info ? VICUTextConverter::Create(charSet, info->fICUName) : nullptr;
}

bool EqualsNoCase(std::string_view a, const char* b) {
  size_t n = std::strlen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(uint8_t(a[i])) != std::tolower(uint8_t(b[i]))) return false;
  return true;
}

// The ICU converter a name or alias opens, or empty.
std::string ConverterName(const char* name) {
  UErrorCode status = U_ZERO_ERROR;
  UConverter* conv = ucnv_open(name, &status);
  if (U_FAILURE(status) || !conv) return std::string();
  std::string result = ucnv_getName(conv, &status);
  ucnv_close(conv);
  return U_SUCCESS(status) ? result : std::string();
}

// The converter names of the table's entries, in table order (computed once).
const std::vector<std::string>& TableConverterNames() {
  static const std::vector<std::string> sNames = [] {
    std::vector<std::string> names;
    for (const auto& info : GetCharSetTable()) names.push_back(ConverterName(info.fICUName));
    return names;
  }();
  return sNames;
}

}  // namespace

VTextConverter* VTextConverters::RetainToUnicodeConverter(CharSet charSet) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto& map = Converters();
  auto it = map.find(charSet);
  if (it == map.end()) {
    VTextConverter* conv = MakeConverter(charSet);
    if (!conv) return nullptr;
    it = map.emplace(charSet, AdoptRef(conv)).first;
  }
  it->second->Retain();
  return it->second.Get();
}

VError VTextConverters::ConvertToVString(const void* bytes, VSize size, CharSet charSet, VString& out) {
  VRefPtr<VTextConverter> conv = AdoptRef(RetainToUnicodeConverter(charSet));
  if (!conv) {
    out.Clear();
    return VE_UNKNOWN_CHARSET;
  }
  return conv->ToUnicode(bytes, size, out);
}

VError VTextConverters::ConvertFromVString(const VString& text, CharSet charSet, std::string& out) {
  VRefPtr<VTextConverter> conv = AdoptRef(RetainFromUnicodeConverter(charSet));
  if (!conv) {
    out.clear();
    return VE_UNKNOWN_CHARSET;
  }
  return conv->FromUnicode(text, out);
}

CharSet VTextConverters::GetCharSetFromName(const VString& name) {
  VString trimmed(name);
  trimmed.TrimeSpaces();
  std::string n = trimmed.ToUTF8();
  if (n.empty() || n.size() > 64) return VTC_UNKNOWN;
  // Character-set names are made of letters, digits and a little punctuation. Anything
  // else never reaches ICU, which would read a name with a path separator as a file path.
  for (char c : n)
    if (!std::isalnum(uint8_t(c)) && !std::strchr("-_.:+", c)) return VTC_UNKNOWN;
  for (const auto& info : GetCharSetTable())
    if (EqualsNoCase(n, info.fName)) return info.fCharSet;
  // Aliases: both names lead to the same ICU converter.
  std::string converter = ConverterName(n.c_str());
  if (converter.empty()) return VTC_UNKNOWN;
  const auto table = GetCharSetTable();
  const auto& names = TableConverterNames();
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i].fCharSet != VTC_DefaultTextExport && names[i] == converter) return table[i].fCharSet;
  return VTC_UNKNOWN;
}

bool VTextConverters::GetNameFromCharSet(CharSet charSet, VString& outName) {
  const VCharSetInfo* info = FindCharSetInfo(charSet);
  if (!info) {
    outName.Clear();
    return false;
  }
  outName = VString(info->fName);
  return true;
}

CharSet VTextConverters::GetCharSetFromMIBEnum(sLONG mibEnum) {
  if (mibEnum <= 0) return VTC_UNKNOWN;
  for (const auto& info : GetCharSetTable())
    if (info.fMIBEnum == mibEnum) return info.fCharSet;
  return VTC_UNKNOWN;
}

sLONG VTextConverters::GetMIBEnumFromCharSet(CharSet charSet) {
  const VCharSetInfo* info = FindCharSetInfo(charSet);
  return info ? info->fMIBEnum : 0;
}

void VTextConverters::EnumCharsets(std::vector<std::pair<VString, CharSet>>& outList) {
  outList.clear();
  for (const auto& info : GetCharSetTable()) outList.emplace_back(VString(info.fName), info.fCharSet);
}

void VTextConverters::EnumWebCharsets(std::vector<VString>& outNames, std::vector<CharSet>* outCodes) {
  outNames.clear();
  if (outCodes) outCodes->clear();
  for (const auto& info : GetCharSetTable()) {
    if (!info.fWeb) continue;
    outNames.emplace_back(info.fName);
    if (outCodes) outCodes->push_back(info.fCharSet);
  }
}

bool VTextConverters::IsUnicodeCharSet(CharSet charSet) {
  return charSet == VTC_UTF_8 || charSet == VTC_UTF_7 || (charSet >= VTC_UTF_16_BIGENDIAN && charSet <= VTC_UTF_32_SMALLENDIAN);
}

bool VTextConverters::ParseBOM(const void* bytes, VSize size, VSize& outBOMSize, CharSet& outCharSet) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  outBOMSize = 0;
  outCharSet = VTC_UNKNOWN;
  if (!p) return false;
  auto starts = [&](std::initializer_list<uint8_t> bom) {
    return size >= bom.size() && std::memcmp(p, bom.begin(), bom.size()) == 0;
  };
  if (starts({0x00, 0x00, 0xFE, 0xFF})) outCharSet = VTC_UTF_32_BIGENDIAN, outBOMSize = 4;
  else if (starts({0xFF, 0xFE, 0x00, 0x00})) outCharSet = VTC_UTF_32_SMALLENDIAN, outBOMSize = 4;
  else if (starts({0xEF, 0xBB, 0xBF})) outCharSet = VTC_UTF_8, outBOMSize = 3;
  else if (starts({0xFE, 0xFF})) outCharSet = VTC_UTF_16_BIGENDIAN, outBOMSize = 2;
  else if (starts({0xFF, 0xFE})) outCharSet = VTC_UTF_16_SMALLENDIAN, outBOMSize = 2;
  else if (size >= 4 && starts({'+', '/', 'v'}) && std::strchr("89+/", p[3])) {
    // UTF-7: "+/v8-" is the mark alone; "+/v8", "+/v9", "+/v+", "+/v/" run on into the text,
    // so only the "-" form can be skipped without losing bits of the first character.
    outCharSet = VTC_UTF_7;
    outBOMSize = (size >= 5 && p[3] == '8' && p[4] == '-') ? 5 : 0;
    return true;
  }
  return outCharSet != VTC_UNKNOWN;
}

std::string VTextConverters::GetBOM(CharSet charSet) {
  switch (charSet) {
    case VTC_UTF_8: return "\xEF\xBB\xBF";
    case VTC_UTF_16_BIGENDIAN: return "\xFE\xFF";
    case VTC_UTF_16_SMALLENDIAN: return "\xFF\xFE";
    case VTC_UTF_32_BIGENDIAN: return std::string("\x00\x00\xFE\xFF", 4);
    case VTC_UTF_32_SMALLENDIAN: return std::string("\xFF\xFE\x00\x00", 4);
    case VTC_UTF_7: return "+/v8-";
    default: return std::string();
  }
}

VError VTextConverters::WriteBOM(VStream& stream, CharSet charSet) {
  std::string bom = GetBOM(charSet);
  return bom.empty() ? VE_OK : stream.PutData(bom.data(), bom.size());
}

}  // namespace vkit
