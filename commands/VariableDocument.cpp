#include "commands/VariableDocument.h"

#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/Extended80.h"
#include "language/values/runtime/MacHandles.h"

namespace q7 {

namespace {

void _Put(std::string& out, uint32_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out += char(uint8_t(v >> shift));
}

// Reads a big-endian integer of the size; false at the end of the bytes.
bool _Get(const std::string& in, size_t& pos, int bytes, uint32_t& v) {
  if (in.size() - pos < size_t(bytes)) return false;
  v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | uint8_t(in[pos++]);
  return true;
}

bool _GetBytes(const std::string& in, size_t& pos, size_t count, std::string& out) {
  if (in.size() - pos < count) return false;
  out.assign(in, pos, count);
  pos += count;
  return true;
}

}  // namespace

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
      _Put(out, uint32_t(size), 2);
      if (sWORD(size) > 0) out.append(*block, size_t(sWORD(size)));
      if (block) effhandle(&block);
      return true;
    }
    case kCV_Date: {
      const datum d = value.GetDate();
      _Put(out, uint16_t(d.day), 2);
      _Put(out, uint16_t(d.month), 2);
      _Put(out, uint16_t(d.year), 2);
      return true;
    }
    case kCV_Boolean:
      out += char(value.GetBool() ? 1 : 0);
      out += char(0);
      return true;
    case kCV_Long:
    case kCV_Time:
      _Put(out, uint32_t(value.GetLong()), 4);
      return true;
    case kCV_Picture:
      _Put(out, 0, 4);  // pictures have no serialized form yet
      return false;
    case kCV_Blob: {
      const sLONG size = value.GetBlobBlock() ? value.GetBlobSize() : 0;
      _Put(out, uint32_t(size), 4);
      if (size > 0) out.append(*value.GetBlobBlock(), size_t(size));
      return true;
    }
    case kCV_Unicode: {
      vkit::VString text;
      CVToString(value, text);
      _Put(out, uint32_t(text.GetLength()), 4);
      for (char16_t unit : text.Std()) _Put(out, unit, 2);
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
      if (!_GetBytes(in, pos, kExtended80Size, extended)) return false;
      out.fReal = Convert10To8(reinterpret_cast<const uint8_t*>(extended.data()));
      return true;
    }
    case kCV_Text:
      if (!_Get(in, pos, 2, v)) return false;
      return sWORD(v) <= 0 || _GetBytes(in, pos, size_t(sWORD(v)), out.fBytes);
    case kCV_Date: {
      uint32_t day, month, year;
      if (!_Get(in, pos, 2, day) || !_Get(in, pos, 2, month) || !_Get(in, pos, 2, year)) return false;
      out.fDate.day = short(day);
      out.fDate.month = short(month);
      out.fDate.year = short(year);
      return true;
    }
    case kCV_Boolean:
      if (!_Get(in, pos, 2, v)) return false;
      out.fBool = (v >> 8) != 0;
      return true;
    case kCV_Long:
    case kCV_Time:
      if (!_Get(in, pos, 4, v)) return false;
      out.fLong = sLONG(v);
      return true;
    case kCV_StrFix:
      if (!_Get(in, pos, 2, v)) return false;
      return _GetBytes(in, pos, size_t(uint16_t(v)) + 1, out.fBytes);
    case kCV_Picture:
    case kCV_Blob:
      // The length is checked against what remains before anything is taken.
      return _Get(in, pos, 4, v) && _GetBytes(in, pos, v, out.fBytes);
    case kCV_Unicode: {
      if (!_Get(in, pos, 4, v) || (in.size() - pos) / 2 < v) return false;
      out.fUnits.resize(v);
      for (uint32_t i = 0; i < v; ++i) {
        uint32_t unit = 0;
        _Get(in, pos, 2, unit);
        out.fUnits[i] = char16_t(unit);
      }
      return true;
    }
    default:
      return true;
  }
}

}  // namespace q7
