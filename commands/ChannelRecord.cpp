#include "commands/ChannelRecord.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "commands/BigEndianBytes.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/conversions/CellConversions.h"
#include "language/values/forms/Extended80.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/json/VJSONBinaryImporter.h"
#include "platform/bedrock/json/VJSONBinaryWriter.h"

namespace q7 {

namespace {

enum : uint8_t {
  kTagReal = 2,
  kTagDate = 3,
  kTagMacText = 4,
  kTagBool = 5,
  kTagPicture = 6,
  kTagLong = 7,
  kTagTime = 8,
  kTagFixedText = 9,
  kTagBlob = 16,
  kTagUTF8 = 17,
  kTagObject = 18,
  kTagCollection = 19,
};

bool _HasLongLength(uint8_t tag) { return tag == kTagPicture || tag >= kTagBlob; }

void _Record(std::string& out, uint8_t tag, const std::string& payload) {
  out += char(tag);
  PutBigEndian(out, uint32_t(payload.size()), _HasLongLength(tag) ? 4 : 2);
  out += payload;
}

std::string _Int(uint32_t v, int bytes) {
  std::string out;
  PutBigEndian(out, v, bytes);
  return out;
}

std::string _UTF8(const champvar& value) {
  vkit::VString text;
  CVToString(value, text);
  return text.ToUTF8();
}

}  // namespace

ChannelWrite AppendChannelRecord(VDataSource& source, std::string& out) {
  const uint8_t kind = source.GetValueKind();
  if (kind == kCV_Object || kind == kCV_Collection) {
    vkit::VJSONValue json;
    std::vector<uint8_t> bytes;
    if (source.GetJSON(json) != kDS_OK) return ChannelWrite::kFailed;
    // No object or collection: length 0.
    if (!json.IsNull() && vkit::VJSONBinaryWriter(vkit::kJSONBinaryLittleEndian).WriteToBuffer(json, bytes) != vkit::VE_OK)
      return ChannelWrite::kFailed;
    _Record(out, kind == kCV_Object ? kTagObject : kTagCollection, std::string(bytes.begin(), bytes.end()));
    return ChannelWrite::kWritten;
  }
  champvar value;
  if (source.GetValue(value) != kDS_OK) return ChannelWrite::kFailed;
  ChannelWrite result = ChannelWrite::kWritten;
  switch (value.GetKind()) {
    case kCV_Real: {
      uint8_t extended[kExtended80Size];
      Convert8To10(value.GetReal(), extended);
      _Record(out, kTagReal, std::string(reinterpret_cast<const char*>(extended), kExtended80Size));
      break;
    }
    case kCV_Text:
    case kCV_StrFix: {  // a fixed-length string travels as the legacy text it holds
      char** block = nullptr;
      CVToMacTextHandle(value, &block);
      const size_t size = block ? size_t(GetHandleSize(block)) : 0;
      if (size <= kMaxLegacyChannelText)
        _Record(out, kTagMacText, size ? std::string(*block, size) : std::string());
      else
        _Record(out, kTagUTF8, _UTF8(value));
      if (block) effhandle(&block);
      break;
    }
    case kCV_Date: {
      const datum d = value.GetDate();
      _Record(out, kTagDate, _Int(uint16_t(d.day), 2) + _Int(uint16_t(d.month), 2) + _Int(uint16_t(d.year), 2));
      break;
    }
    case kCV_Boolean: _Record(out, kTagBool, std::string(1, char(value.GetBool() ? 1 : 0))); break;
    case kCV_Long: _Record(out, kTagLong, _Int(uint32_t(value.GetLong()), 4)); break;
    case kCV_Time: _Record(out, kTagTime, _Int(uint32_t(value.GetLong()), 4)); break;
    case kCV_Picture: _Record(out, kTagPicture, std::string()); break;  // no serialized form yet
    case kCV_Blob: {
      const sLONG size = value.GetBlobBlock() ? value.GetBlobSize() : 0;
      _Record(out, kTagBlob, size > 0 ? std::string(*value.GetBlobBlock(), size_t(size)) : std::string());
      break;
    }
    case kCV_Unicode: _Record(out, kTagUTF8, _UTF8(value)); break;
    default: result = ChannelWrite::kNothing; break;
  }
  effcv(value);
  return result;
}

bool BytesChannelReader::Read(void* buffer, size_t count) {
  if (fBytes.size() - fPos < count) return false;
  if (count) std::memcpy(buffer, fBytes.data() + fPos, count);
  fPos += count;
  return true;
}

bool ChannelReader::ReadPayload(std::string& out, uint64_t length) {
  constexpr uint64_t kSlice = 1 << 20;
  out.clear();
  while (out.size() < length) {
    const size_t start = out.size();
    const size_t slice = size_t(std::min<uint64_t>(kSlice, length - start));
    out.resize(start + slice);
    if (!Read(out.data() + start, slice)) return false;
  }
  return true;
}

ChannelRead ReadChannelRecord(ChannelReader& reader, VariableRecord& out) {
  out = VariableRecord();
  uint8_t tag = 0;
  if (!reader.ReadTag(tag)) return ChannelRead::kFailed;
  if (tag < kTagReal || (tag > kTagFixedText && tag < kTagBlob) || tag > kTagCollection) return ChannelRead::kNoValue;
  uint8_t head[4];
  const int lengthSize = _HasLongLength(tag) ? 4 : 2;
  if (!reader.Read(head, size_t(lengthSize))) return ChannelRead::kFailed;
  int64_t length = 0;
  for (int i = 0; i < lengthSize; ++i) length = length << 8 | head[i];
  if (lengthSize == 2 && !reader.UnsignedShortLengths()) length = int16_t(uint16_t(length));  // sign-extended
  // The length is capped by what can still come before anything is allocated.
  if (length < 0 || uint64_t(length) > reader.Left()) return ChannelRead::kFailed;
  std::string payload;
  if (!reader.ReadPayload(payload, uint64_t(length))) return ChannelRead::kFailed;
  size_t pos = 0;
  uint32_t v = 0;
  switch (tag) {
    case kTagReal:
      if (payload.size() < size_t(kExtended80Size)) return ChannelRead::kFailed;
      out.fKind = kCV_Real;
      out.fReal = Convert10To8(reinterpret_cast<const uint8_t*>(payload.data()));
      return ChannelRead::kValue;
    case kTagDate: {
      if (payload.size() != 6) return ChannelRead::kFailed;
      uint32_t day, month, year;
      GetBigEndian(payload, pos, 2, day);
      GetBigEndian(payload, pos, 2, month);
      GetBigEndian(payload, pos, 2, year);
      out.fKind = kCV_Date;
      out.fDate.day = short(day);
      out.fDate.month = short(month);
      out.fDate.year = short(year);
      return ChannelRead::kValue;
    }
    case kTagMacText:
      out.fKind = kCV_Text;
      out.fBytes = std::move(payload);
      return ChannelRead::kValue;
    case kTagBool:
      if (payload.empty()) return ChannelRead::kFailed;
      out.fKind = kCV_Boolean;
      out.fBool = payload[0] != 0;
      return ChannelRead::kValue;
    case kTagPicture:
      out.fKind = kCV_Picture;  // pictures have no form here yet: nothing is stored
      return ChannelRead::kValue;
    case kTagLong:
    case kTagTime:
      if (payload.size() != 4) return ChannelRead::kFailed;
      GetBigEndian(payload, pos, 4, v);
      out.fKind = tag == kTagLong ? kCV_Long : kCV_Time;
      out.fLong = sLONG(v);
      return ChannelRead::kValue;
    case kTagFixedText:
      // The 16-bit word, then the string with its length byte.
      if (payload.size() < 3) return ChannelRead::kFailed;
      out.fKind = kCV_StrFix;
      out.fBytes = payload.substr(2);
      return ChannelRead::kValue;
    case kTagBlob:
      out.fKind = kCV_Blob;
      out.fBytes = std::move(payload);
      return ChannelRead::kValue;
    case kTagUTF8: {
      vkit::VString text;
      text.FromUTF8(payload);
      out.fKind = kCV_Unicode;
      out.fUnits = text.Std();
      return ChannelRead::kValue;
    }
    default:  // objects and collections; an empty payload is the empty JSON value
      out.fKind = tag == kTagObject ? kCV_Object : kCV_Collection;
      if (!payload.empty() &&
          vkit::VJSONBinaryImporter::ReadFromBuffer(payload.data(), payload.size(), out.fJSON) != vkit::VE_OK)
        return ChannelRead::kBadJSON;
      return ChannelRead::kValue;
  }
}

}  // namespace q7
