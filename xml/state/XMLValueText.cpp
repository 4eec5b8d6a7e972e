#include "xml/state/XMLValueText.h"

#include <string>

#include "language/engine/arguments/ArgumentAccess.h"
#include "language/engine/arguments/VDataSource_value.h"
#include "language/values/cell/ValueCell.h"
#include "language/values/dates/DateParsing.h"
#include "language/values/dates/Datum.h"
#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/streams/Base64Coder.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VReal.h"
#include "platform/pigment/VPicture.h"

namespace q7 {

using vkit::VString;

namespace {

constexpr const char* kUnknownDateTime = "0000-00-00T00:00:00Z";

bool IsTextKind(uint8_t kind) {
  return kind == kCV_String || kind == kCV_Text || kind == kCV_StrFix || kind == kCV_Unicode;
}

// Base64 of the bytes, with the data prefix when asked.
bool BytesToText(const void* bytes, size_t size, bool prefix, VString& out) {
  VString text;
  if (!vkit::Base64Coder::Encode(bytes, vkit::VSize(size), text)) {
    out.Clear();
    return false;
  }
  out = prefix ? VString(kXMLDataPrefix) + text : text;
  return true;
}

VString DateText(const datum& date, vkit::sLONG encoding) {
  vkit::VTime time;
  vkit::sLONG options = 0;
  bool ok = false;
  switch (encoding) {
    case 1: ok = time.FromLocalTime(date.year, date.month, date.day); options = 0; break;  // local with offset
    case 2: ok = time.FromLocalTime(date.year, date.month, date.day); options = vkit::XSO_Date_Only; break;
    case 3: ok = time.FromLocalTime(date.year, date.month, date.day); options = vkit::XSO_Time_NoTimezone; break;
    case 4: ok = time.FromUTCTime(date.year, date.month, date.day); options = vkit::XSO_Time_UTC; break;
    case 5: ok = time.FromUTCTime(date.year, date.month, date.day); options = vkit::XSO_Time_UTC | vkit::XSO_Date_Only; break;
    default: return VString(kUnknownDateTime);
  }
  if (!ok) return VString(kUnknownDateTime);
  VString text;
  time.GetXMLString(text, options | vkit::XSO_Time_NoMilliseconds);
  return text;
}

VString TimeText(vkit::sLONG seconds, vkit::sLONG encoding) {
  VString text;
  switch (encoding) {
    case 1:
    case 3:
    case 5: {
      vkit::VTime time;
      time.FromToday(vkit::sLONG8(seconds) * 1000);
      const vkit::sLONG options = encoding == 1   ? vkit::XSO_Default
                                  : encoding == 3 ? vkit::XSO_Time_NoTimezone
                                                  : vkit::XSO_Time_UTC;
      time.GetXMLString(text, options | vkit::XSO_Time_NoMilliseconds);
      return text;
    }
    case 2:
    case 4:
      vkit::VDuration(vkit::sLONG8(seconds) * 1000)
          .GetXMLString(text, encoding == 2 ? vkit::XSO_Duration_WithDays : vkit::XSO_Duration_Default);
      return text;
    default: return VString(kUnknownDateTime);
  }
}

// Digits with an optional leading "-" (or nothing): an integer.
bool IsIntegerText(const VString& text) {
  std::u16string_view v = text.View();
  if (!v.empty() && v.front() == u'-') v.remove_prefix(1);
  for (char16_t c : v)
    if (c < u'0' || c > u'9') return false;
  return true;
}

datum ParseDateText(const VString& text) {
  datum date;
  if (text.FindUniChar(u'/') > 0) {
    EvalDate(text.GetSubString(1, 255), &date);
    return date;
  }
  VString copy = text;
  if (const vkit::VIndex plus = copy.FindUniChar(u'+'); plus > 0) {
    copy.Truncate(plus - 1);
  } else if (const vkit::VIndex minus = copy.FindUniChar(u'-'); minus > 0) {
    const vkit::VIndex last = copy.FindRawReverse(VString("-"));
    // After a four-digit year the last "-" is a zone offset only once past the date.
    if (minus != 5 || last >= 11) copy.Truncate(last - 1);
  }
  if (copy.FindUniChar(u'Z') == 0) copy.AppendUniChar(u'Z');
  vkit::VTime time;
  if (time.FromXMLString(copy) && !time.IsNull()) {
    vkit::sWORD y, m, d;
    time.GetUTCDate(y, m, d);
    date.year = y;
    date.month = m;
    date.day = d;
  }
  return date;
}

vkit::sLONG ParseTimeText(const VString& text) {
  vkit::VDuration duration;
  if (!text.IsEmpty() && (text[0] == u'P' || text[0] == u'p')) {
    duration.FromXMLString(text);
    return vkit::sLONG(duration.GetLong8() / 1000);
  }
  if (text.FindUniChar(u':') > 0) {
    vkit::VTime time;
    if (!time.FromXMLString(text)) return 0;
    vkit::sWORD y, mo, d, h, mi, s, ms;
    time.GetLocalTime(y, mo, d, h, mi, s, ms);
    return vkit::sLONG(h) * 3600 + mi * 60 + s;
  }
  duration.FromXMLString(text);
  return vkit::sLONG(duration.GetLong8() / 1000);
}

// The bytes of a Base64 text after its data prefix; the text's UTF-8 bytes and a zero byte
// when it is not Base64.
std::string DecodeData(const VString& text, bool& outDecoded) {
  VString data = text;
  if (const vkit::VIndex comma = data.FindUniChar(u','); comma > 0) data.Remove(1, comma);
  std::string bytes;
  outDecoded = vkit::Base64Coder::Decode(data.ToUTF8(), bytes);
  if (!outDecoded) {
    bytes = text.ToUTF8();
    bytes.push_back('\0');
  }
  return bytes;
}

}  // namespace

bool CvToText(const champvar& cell, VString& outText, bool prefixAllowed, const VXMLSettings& settings,
              bool blobAsText) {
  const uint8_t kind = cell.GetKind();
  VDataSource_const_value source(&cell, VDataSource::kOptionDefault);
  if (IsTextKind(kind)) return source.GetString(outText) == 0;
  switch (kind) {
    case kCV_Real:
    case kCV_Real35: {
      Real value = 0;
      if (source.GetReal(value) != 0) return false;
      vkit::VReal::RealToXMLString(value, outText);
      return true;
    }
    case kCV_Boolean: {
      bool value = false;
      if (source.GetBool(value) != 0) return false;
      outText = VString(value ? "true" : "false");
      return true;
    }
    case kCV_Short:
    case kCV_Long:
    case kCV_Long8: {
      Real value = 0;
      if (source.GetReal(value) != 0) return false;
      outText = VString::FromLongValue(vkit::sLONG8(value));
      return true;
    }
    case kCV_Date: {
      datum date;
      if (source.GetDate(date) != 0) return false;
      outText = DateText(date, settings.fDateEncoding);
      return true;
    }
    case kCV_Time: {
      vkit::sLONG seconds = 0;
      if (source.GetTime(seconds) != 0) return false;
      outText = TimeText(seconds, settings.fTimeEncoding);
      return true;
    }
    case kCV_Picture: {
      // Pictures are written with their own encoded bytes: the PNG conversion waits for the
      // picture codecs.
      vkit::VPicture picture;
      if (source.GetPicture(picture) != 0) return false;
      if (picture.IsEmpty()) {
        outText.Clear();
        return true;
      }
      const std::vector<uint8_t>& bytes = picture.GetData()->GetBytes();
      return BytesToText(bytes.data(), bytes.size(), prefixAllowed && settings.fDataPrefix, outText);
    }
    case kCV_Blob: {
      char** block = nullptr;
      if (source.GetBlobCopy(&block) != 0) return false;
      const size_t size = block ? size_t(GetHandleSize(block)) : 0;
      bool ok = true;
      if (size == 0) {
        outText.Clear();
      } else if (blobAsText) {
        bool valid = true;
        outText.FromUTF8(std::string_view(*block, size), &valid);
        ok = valid;
      } else {
        ok = BytesToText(*block, size, prefixAllowed && settings.fDataPrefix, outText);
      }
      if (block) effhandle(block);
      return ok;
    }
    default: return false;
  }
}

bool GetXMLTextParam(runtimeq7Link* link, vkit::sLONG n, VString& outText, bool prefixAllowed,
                     const VXMLSettings& settings, bool blobAsText) {
  if (const champvar* cell = GetValueArgument(link, n)) return CvToText(*cell, outText, prefixAllowed, settings, blobAsText);
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, n, true));
  if (!source) return false;
  champvar value;
  value.fKind = kCV_Undefined;
  if (source->GetValue(value) != 0) return false;
  const bool ok = CvToText(value, outText, prefixAllowed, settings, blobAsText);
  effcv(value);
  return ok;
}

void SetTextParam(const VString& text, VDataSource* target) {
  if (!target) return;
  const uint8_t kind = target->GetValueKind();
  if (IsTextKind(kind) || kind == kCV_Undefined || kind == kCV_Untyped) {
    target->SetString(text);
    return;
  }
  switch (kind) {
    case kCV_Real:
    case kCV_Real35:
    case kCV_Short:
    case kCV_Long:
    case kCV_Long8: {
      if (IsIntegerText(text)) {
        target->SetReal(Real(text.GetLong8()));
      } else {
        VString copy = text;
        copy.ExchangeRaw(u',', u'.');
        Real value = 0;
        copy.GetRealValue(value);
        target->SetReal(value);
      }
      return;
    }
    case kCV_Date: {
      const datum date = ParseDateText(text);
      target->SetDate(date);
      return;
    }
    case kCV_Boolean:
      target->SetBool(text.EqualToString(VString("true")) || text.EqualToString(VString("1")) ||
                      text.EqualToString(VString("vrai")));
      return;
    case kCV_Time: target->SetTime(ParseTimeText(text)); return;
    case kCV_Blob:
    case kCV_Picture: {
      bool decoded = false;
      const std::string bytes = text.IsEmpty() ? std::string() : DecodeData(text, decoded);
      if (kind == kCV_Blob) {
        target->SetBlobBytes(bytes.data(), vkit::sLONG(bytes.size()));
      } else {
        vkit::VPicture picture;
        if (decoded && !bytes.empty()) picture.FromPtr(bytes.data(), bytes.size());
        target->SetPicture(picture);
      }
      return;
    }
    default: return;
  }
}

void SetTextParam(const VString& text, champvar& cell) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef<VDataSource>(new VDataSource_value(&cell, VDataSource::kOptionDefault));
  SetTextParam(text, source.Get());
}

void SetTextParam(const VString& text, runtimeq7Link* link, vkit::sLONG n) {
  vkit::VRefPtr<VDataSource> source = vkit::AdoptRef(CreateDataSource(link, n, false));
  SetTextParam(text, source.Get());
}

}  // namespace q7
