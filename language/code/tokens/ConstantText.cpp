// Constants of token formulas in their literal syntax.
#include "language/code/tokens/CTokens2Text.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/code/tokens/TokenStrings.h"
#include "language/code/tokens/LocalDateText.h"
#include "language/values/dates/DurationFormat.h"
#include "language/values/numbers/NumberText.h"

namespace q7 {

namespace {

// Duration format of non-international time constants: hh:mm:ss.
constexpr vkit::sLONG kConstantTimeFormat = 1;

bool _IsInternational() {
  const ILanguageCatalogue* catalogue = GetLanguageCatalogue();
  return catalogue == nullptr || catalogue->IsInternational();
}

void _AppendTwoDigits(vkit::VString& text, sLONG8 n) {
  if (n >= 0 && n <= 9) text.AppendUniChar(u'0');
  text.AppendLong8(n);
}

void _AppendDate(const champoper& token, vkit::VString& text) {
  const sWORD day = token.Get<sWORD>(4), month = token.Get<sWORD>(6), year = token.Get<sWORD>(8);
  text.AppendUniChar(u'!');
  if (_IsInternational()) {
    _AppendTwoDigits(text, year);
    text.AppendUniChar(u'-');
    _AppendTwoDigits(text, month);
    text.AppendUniChar(u'-');
    _AppendTwoDigits(text, day);
  } else {
    AppendLocalDateText(day, month, year, text);
  }
  text.AppendUniChar(u'!');
}

void _AppendTime(const champoper& token, vkit::VString& text) {
  sLONG8 seconds = token.Get<sLONG>(4);
  text.AppendUniChar(u'?');
  if (_IsInternational()) {
    if (seconds < 0) {
      text.AppendUniChar(u'-');
      seconds = -seconds;
    }
    if (seconds < 36000) text.AppendUniChar(u'0');
    text.AppendLong8(seconds / 3600);
    text.AppendUniChar(u':');
    _AppendTwoDigits(text, seconds / 60 % 60);
    text.AppendUniChar(u':');
    _AppendTwoDigits(text, seconds % 60);
  } else {
    vkit::VString formatted;
    FormatVDuration(vkit::VDuration::Seconds(seconds), kConstantTimeFormat, formatted);
    text.AppendString(formatted);
  }
  text.AppendUniChar(u'?');
}

}  // namespace

void FormatConstantData(const champoper& token, vkit::VString& ioText) {
  switch (token.GetSubtype()) {
    case kCV_String: FormatConstantString(token.StringAt(4), ioText); break;
    case kCV_StrFix: FormatConstantString(token.StringAt(6), ioText); break;
    case kCV_Real: {
      vkit::VString number;
      strreel(token.Get<double>(4), number, _IsInternational());
      ioText.AppendString(number);
      break;
    }
    case kCV_Date: _AppendDate(token, ioText); break;
    case kCV_Long:
      if (token.GetFormat() == 1) {
        vkit::VString hex;
        hex.FromHexLong(uint32_t(token.Get<sLONG>(4)), true, false);
        ioText.AppendString(hex);
      } else {
        ioText.AppendLong(token.Get<sLONG>(4));
      }
      break;
    case kCV_Time: _AppendTime(token, ioText); break;
    case kCV_Long8: ioText.AppendLong8(token.Get<sLONG8>(4)); break;
    default: break;
  }
}

void FormatConstantString(const unsigned char* tokenString, vkit::VString& ioText) {
  vkit::VString text;
  TokenStringToVString(tokenString, text);
  // Every character is written, however long the escaped literal grows: a literal cut
  // short would lose the end of the text when the code is read back.
  ioText.AppendUniChar(u'"');
  static const char16_t kHex[] = u"0123456789abcdef";
  for (const char16_t c : text.View()) {
    switch (c) {
      case u'\t': ioText.StdForModify().append(u"\\t"); break;
      case u'\n': ioText.StdForModify().append(u"\\n"); break;
      case u'\r': ioText.StdForModify().append(u"\\r"); break;
      case u'"': ioText.StdForModify().append(u"\\\""); break;
      case u'\\': ioText.StdForModify().append(u"\\\\"); break;
      default:
        if (c < 0x20) {
          ioText.StdForModify().append(u"\\x");
          ioText.AppendUniChar(kHex[c >> 4]);
          ioText.AppendUniChar(kHex[c & 15]);
        } else {
          ioText.AppendUniChar(c);
        }
    }
  }
  ioText.AppendUniChar(u'"');
}

}  // namespace q7
