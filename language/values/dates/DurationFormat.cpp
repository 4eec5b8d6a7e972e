#include "language/values/dates/DurationFormat.h"

#include <cstdio>
#include <cstdlib>

#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/time/VTime.h"

namespace q7 {

using namespace vkit;

namespace {

// Localized list of the time unit words and the clock markers.
constexpr int kTimeWords = 149;

VString Word(int item) {
  VString word;
  gs(word, kTimeWords, item);
  return word;
}

// The hour (1), minute (2) or second (3) word: singular for 0 and 1, plural above.
VString UnitWord(int unit, sLONG8 count) { return Word(count > 1 ? unit + 3 : unit); }

// The morning (8) or afternoon (9) marker; without a localized one, the system's with a
// space before it.
VString Marker(bool afternoon) {
  VString marker;
  gs(marker, kTimeWords, afternoon ? 9 : 8);
  if (marker.IsEmpty()) {
    const VIntlMgr* mgr = LegacyIntlSettings::Current().GetMgr();
    marker = VString(" ") + (afternoon ? mgr->GetPMString() : mgr->GetAMString());
  }
  return marker;
}

void Append(VString& out, const char* format, long long a, long long b = 0, long long c = 0) {
  char buf[96];
  std::snprintf(buf, sizeof buf, format, a, b, c);
  out.AppendCString(buf);
}

}  // namespace

void FormatVDuration(const VDuration& duration, sLONG format, VString& outText) {
  outText.Clear();
  sLONG8 ms = duration.GetLong8();
  if (format >= 100) {
    if (ms == 0) return;
    format -= 100;
  }
  if (format >= 9 && format <= 11) {
    if (ms == 0) {
      outText = "00:00:00";
      return;
    }
    VTime time;
    time.FromToday(ms);
    LegacyIntlSettings::Current().GetMgr()->FormatTime(time, outText, EDateTimeFormat(format - 9));
    return;
  }
  if (ms < 0) {
    outText.AppendChar('-');
    ms = ms == INT64_MIN ? INT64_MAX : -ms;
  }
  const sLONG8 total = ms / 1000;
  const sLONG8 H = total / 3600, m = (total / 60) % 60, s = total % 60, h = H % 24, M = total / 60;
  switch (format) {
    case 2: Append(outText, "%02lld:%02lld", H, m); break;
    case 3:
      Append(outText, "%lld", H);
      outText += UnitWord(1, H);
      Append(outText, "%lld", m);
      outText += UnitWord(2, m);
      Append(outText, "%lld", s);
      outText += UnitWord(3, s);
      break;
    case 4:
      Append(outText, "%lld", H);
      outText += UnitWord(1, H);
      Append(outText, "%lld", m);
      outText += UnitWord(2, m);
      break;
    case 5: {
      // Days are ignored: the hour of the day on a 12-hour clock.
      sLONG8 clock = h % 12 == 0 ? 12 : h % 12;
      Append(outText, "%lld:%02lld", clock, m);
      outText += Marker(h >= 12);
      break;
    }
    case 6: Append(outText, "%lld:%02lld", M, s); break;
    case 7:
      Append(outText, "%lld", M);
      outText += UnitWord(2, M);
      Append(outText, "%lld", s);
      outText += UnitWord(3, s);
      break;
    case 8: Append(outText, "0000-00-00T%02lld:%02lld:%02lld", h, m, s); break;
    case 12:
      if (H == 0 && m == 0)
        Append(outText, "%lld", s);
      else if (H == 0)
        Append(outText, "%lld:%02lld", m, s);
      else
        Append(outText, "%lld:%02lld:%02lld", H, m, s);
      break;
    default: Append(outText, "%02lld:%02lld:%02lld", H, m, s); break;
  }
}

void strtime(int seconds, unsigned char* pascalText, short format) {
  VString text;
  FormatVDuration(VDuration::Seconds(seconds), format, text);
  VStringToMacPString(text, pascalText, 81);
}

}  // namespace q7
