#include "language/values/text/VUniToMacConverter.h"

namespace q7 {

using namespace vkit;

namespace {

inline UniChar Unit(const unsigned char* p) { return UniChar((p[0] << 8) | p[1]); }

void SingleToUni(const unsigned char* table, const unsigned char*& in, const unsigned char*, UniChar*& out) {
  *out++ = Unit(table + VConverterData::kTableHeaderSize + 2 * *in++);
}

int SingleFromUni(const unsigned char* table, UniChar unit, unsigned char* bytes) {
  unsigned char b = table[VConverterData::kTableHeaderSize + unit];
  bytes[0] = (b == 0 && unit != 0) ? '?' : b;
  return 1;
}

// Lead-byte flags at 12..267, units from 524 by character code.
constexpr size_t kLeadFlags = 12;
constexpr size_t kDoubleUnits = 524;

void DoubleToUni(const unsigned char* table, const unsigned char*& in, const unsigned char* inEnd, UniChar*& out) {
  unsigned char b = *in++;
  if (b < 128) {
    *out++ = b;
    return;
  }
  size_t code = b;
  if (table[kLeadFlags + b] != 0 && in < inEnd) code = code * 256 + *in++;
  *out++ = Unit(table + kDoubleUnits + 2 * code);
}

int DoubleFromUni(const unsigned char* table, UniChar unit, unsigned char* bytes) {
  if (unit < 128) {
    bytes[0] = uint8_t(unit);
    return 1;
  }
  UniChar code = Unit(table + VConverterData::kTableHeaderSize + 2 * size_t(unit));
  if (code == 0) {
    bytes[0] = '?';
    return 1;
  }
  if (code <= 255) {
    bytes[0] = uint8_t(code);
    return 1;
  }
  bytes[0] = uint8_t(code >> 8);
  bytes[1] = uint8_t(code);
  return 2;
}

}  // namespace

sLONG VUniToMacConverter::GetScriptFromDialect(DialectCode dialect) {
  DialectCode resolved = VIntlMgr::ResolveDialectCode(dialect);
  sLONG script = VIntlMgr::DialectCodeToScriptCode(resolved);
  if (script >= 0) return script;
  script = VIntlMgr::DialectCodeToScriptCode((resolved & 1023) | 1024);
  return script >= 0 ? script : 0;
}

VUniToMacConverter* VUniToMacConverter::CreateWithScript(sLONG script) {
  VRefPtr<VConverterData> data = AdoptRef(VConverterData::Load(script));
  return data ? new VUniToMacConverter(data.Get()) : nullptr;
}

VUniToMacConverter* VUniToMacConverter::CreateWithData(VConverterData* data) {
  return data ? new VUniToMacConverter(data) : nullptr;
}

VUniToMacConverter::VUniToMacConverter(VConverterData* data) : fScript(data->GetScript()), fData(data) {
  fToUni = data->IsDoubleByte() ? DoubleToUni : SingleToUni;
  fFromUni = data->IsDoubleByte() ? DoubleFromUni : SingleFromUni;
}

bool VUniToMacConverter::_ToUni(const unsigned char* table, const unsigned char*& ioInput, UniChar*& ioOutput,
                                const UniChar* outputEnd, sLONG length) const {
  if (length <= 0) return true;
  const unsigned char* end = ioInput + length;
  while (ioInput < end) {
    if (ioOutput >= outputEnd) return false;
    fToUni(table, ioInput, end, ioOutput);
  }
  return true;
}

bool VUniToMacConverter::Mac2Uni(const unsigned char*& ioInput, UniChar*& ioOutput, const UniChar* outputEnd,
                                 sLONG length) const {
  return _ToUni(fData->GetMacToUni(), ioInput, ioOutput, outputEnd, length);
}

bool VUniToMacConverter::Ansi2Uni(const unsigned char*& ioInput, UniChar*& ioOutput, const UniChar* outputEnd,
                                  sLONG length) const {
  return _ToUni(fData->GetAnsiToUni(), ioInput, ioOutput, outputEnd, length);
}

bool VUniToMacConverter::Uni2Mac(const UniChar*& ioInput, unsigned char*& ioOutput, const unsigned char* outputEnd,
                                 sLONG count) const {
  const unsigned char* table = fData->GetUniToMac();
  const UniChar* end = ioInput + (count > 0 ? count : 0);
  unsigned char bytes[2];
  while (ioInput < end) {
    ptrdiff_t room = outputEnd - ioOutput;
    if (room <= 0) return false;
    UniChar unit = *ioInput;
    int n;
    if (unit == 0x2028 || unit == 0x2029) {  // line and paragraph separators end a line
      bytes[0] = 13;
      n = 1;
    } else {
      n = fFromUni(table, unit, bytes);
    }
    if (n > room) return false;  // a two-byte character never goes in half
    for (int i = 0; i < n; ++i) *ioOutput++ = bytes[i];
    ++ioInput;
  }
  return true;
}

void VUniToMacConverter::GetOLDBOXData(const VUniToMacConverter* converter, OldBoxData& outRecord) {
  outRecord.fOne = 1;
  const VConverterData* d = converter ? converter->fData.Get() : nullptr;
  outRecord.fTables[0] = d ? d->GetMacToUni() : nullptr;
  outRecord.fTables[1] = d ? d->GetUniToMac() : nullptr;
  outRecord.fTables[2] = d ? d->GetFourth() : nullptr;
  outRecord.fTables[3] = d ? d->GetAnsiToUni() : nullptr;
}

}  // namespace q7
