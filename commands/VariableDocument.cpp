#include "commands/VariableDocument.h"

#include "commands/BigEndianBytes.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/Extended80.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

bool AppendVariableRecord(const champvar& value, std::string& out) {
  // A fixed-length string travels as a legacy text.
  const uint8_t kind = value.GetKind() == kCV_StrFix ? uint8_t(kCV_Text) : value.GetKind();
  out += char(kind);
  out += char(0);
  switch (kind) {
    case kCV_Real: {
      uint8_t extended[kExtended80Size];
      Convert8To10(value.GetReal(), extended);
      out.append(reinterpret_cast<const char*>(extended), kExtended80Size);
      return true;
    }
    case kCV_Text: {
      char** block = nullptr;
      CVToMacTextHandle(value, &block);
      const sLONG size = block ? GetHandleSize(block) : 0;
      PutBigEndian(out, uint32_t(size), 2);
      if (sWORD(size) > 0) out.append(*block, size_t(sWORD(size)));
      if (block) effhandle(&block);
      return true;
    }
    case kCV_Date: {
      const datum d = value.GetDate();
      PutBigEndian(out, uint16_t(d.day), 2);
      PutBigEndian(out, uint16_t(d.month), 2);
      PutBigEndian(out, uint16_t(d.year), 2);
      return true;
    }
    case kCV_Boolean:
      out += char(value.GetBool() ? 1 : 0);
      out += char(0);
      return true;
    case kCV_Long:
    case kCV_Time:
      PutBigEndian(out, uint32_t(value.GetLong()), 4);
      return true;
    case kCV_Picture:
      PutBigEndian(out, 0, 4);  // pictures have no serialized form yet
      return false;
    case kCV_Blob: {
      const sLONG size = value.GetBlobBlock() ? value.GetBlobSize() : 0;
      PutBigEndian(out, uint32_t(size), 4);
      if (size > 0) out.append(*value.GetBlobBlock(), size_t(size));
      return true;
    }
    case kCV_Unicode: {
      vkit::VString text;
      CVToString(value, text);
      PutBigEndian(out, uint32_t(text.GetLength()), 4);
      for (char16_t unit : text.Std()) PutBigEndian(out, unit, 2);
      return true;
    }
    default:
      return true;
  }
}

bool ReadVariableRecord(const std::string& in, size_t& pos, VariableRecord& out) {
  out = VariableRecord();
  if (in.size() - pos < 2) return false;
  out.fKind = uint8_t(in[pos]);
  pos += 2;
  uint32_t v = 0;
  switch (out.fKind) {
    case kCV_Real: {
      std::string extended;
      if (!GetByteRun(in, pos, kExtended80Size, extended)) return false;
      out.fReal = Convert10To8(reinterpret_cast<const uint8_t*>(extended.data()));
      return true;
    }
    case kCV_Text:
      if (!GetBigEndian(in, pos, 2, v)) return false;
      return sWORD(v) <= 0 || GetByteRun(in, pos, size_t(sWORD(v)), out.fBytes);
    case kCV_Date: {
      uint32_t day, month, year;
      if (!GetBigEndian(in, pos, 2, day) || !GetBigEndian(in, pos, 2, month) || !GetBigEndian(in, pos, 2, year)) return false;
      out.fDate.day = short(day);
      out.fDate.month = short(month);
      out.fDate.year = short(year);
      return true;
    }
    case kCV_Boolean:
      if (!GetBigEndian(in, pos, 2, v)) return false;
      out.fBool = (v >> 8) != 0;
      return true;
    case kCV_Long:
    case kCV_Time:
      if (!GetBigEndian(in, pos, 4, v)) return false;
      out.fLong = sLONG(v);
      return true;
    case kCV_StrFix:
      if (!GetBigEndian(in, pos, 2, v)) return false;
      return GetByteRun(in, pos, size_t(uint16_t(v)) + 1, out.fBytes);
    case kCV_Picture:
    case kCV_Blob:
      // The length is checked against what remains before anything is taken.
      return GetBigEndian(in, pos, 4, v) && GetByteRun(in, pos, v, out.fBytes);
    case kCV_Unicode: {
      if (!GetBigEndian(in, pos, 4, v) || (in.size() - pos) / 2 < v) return false;
      out.fUnits.resize(v);
      for (uint32_t i = 0; i < v; ++i) {
        uint32_t unit = 0;
        GetBigEndian(in, pos, 2, unit);
        out.fUnits[i] = char16_t(unit);
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace q7
