#include "commands/NumberCommands.h"

#include <cfenv>
#include <cmath>
#include <random>

#include "commands/CommandArguments.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/engine/context/VDBLanguageContext.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "language/values/dates/DateParsing.h"
#include "language/values/dates/Datum.h"
#include "language/values/dates/DurationFormat.h"
#include "language/values/numbers/NumberParsing.h"
#include "language/values/numbers/NumberText.h"
#include "platform/bedrock/time/VCalendar.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VUUID.h"

namespace q7 {

namespace {

// The decimal part of a real's default text: the text route keeps what the user sees
// (0.456 for 123.456, not the binary remainder).
Real _DecimalsByText(Real value) {
  vkit::VString text;
  strreel(value, text, true);
  const sLONG dot = text.FindUniChar(u'.');
  if (dot < 1) return 0;
  vkit::VString decimals("0");
  decimals += text.GetSubString(dot, text.GetLength() - dot + 1);
  return std::fabs(EvalReal(decimals, u'.'));
}

// The integer part of a positive real below 1e13 by its text, else its floor.
Real _IntegerPart(Real value) {
  if (value > 0 && value < 1e13) {
    vkit::VString text;
    strreel(value, text, true);
    const sLONG dot = text.FindUniChar(u'.');
    if (dot >= 1) text.Truncate(dot - 1);
    return EvalReal(text, u'.');
  }
  return std::floor(value);
}

Real _DecimalPart(Real value) {
  const Real a = std::fabs(value);
  if (a < 0.9999999999999991) return a;
  if (value >= 1e18) {
    Real f = std::floor(a);
    if (a - f > 0.9999999999999991) f += 1;
    const Real d = std::fabs(a - f);
    return d < 8.881784197001252e-16 ? 0 : d;
  }
  return _DecimalsByText(value);
}

}  // namespace

// A fractional part of 0.4999999 or more rounds away from zero, a smaller one toward zero:
// values a hair below a half after scaling (1.005 × 100) still round up.
Real RoundToPlaces(Real value, sLONG places) {
  const Real scale = places != -1 ? std::pow(10.0, Real(places)) : 1;
  const Real v = places != -1 ? value * scale : value;
  const Real a = std::fabs(v);
  const Real f = std::floor(a);
  const Real c = a - f < 0.4999999 ? 0.5 : 0.51;
  Real r = std::floor(a + c);
  if (v < 0) r = -r;
  return places != -1 ? r / scale : r;
}

void do_arrondi(runtimeq7Link* link) {
  switch (link->fCommand) {
    case 8: returnReal(link, _IntegerPart(GetRealParam(link, 1))); break;
    case 9: returnReal(link, _DecimalPart(GetRealParam(link, 1))); break;
    case 94: {
      const Real v = GetRealParam(link, 1);
      const sLONG places = GetLongParam(link, 2);
      const Real scale = std::pow(10.0, Real(places));
      returnReal(link, RoundToPlaces(v * scale, -1) / scale);
      break;
    }
    case 95: {
      const Real v = GetRealParam(link, 1);
      const Real scale = std::pow(10.0, Real(GetLongParam(link, 2)));
      returnReal(link, std::floor(v * scale + 2e-8) / scale);
      break;
    }
    case 98: {
      const uint8_t k1 = GetParamKind(link, 1), k2 = GetParamKind(link, 2);
      if (k1 == kCV_Long && k2 == kCV_Long) {
        const sLONG a = GetLongParam(link, 1), b = GetLongParam(link, 2);
        if (b != 0) {
          // The smallest integer divided by -1 has no 32-bit quotient: its remainder is 0.
          returnLong(link, b == -1 ? 0 : a % b);
          break;
        }
      }
      const Real a = std::nearbyint(GetRealParam(link, 1));
      const Real b = std::nearbyint(GetRealParam(link, 2));
      const Real q = a / b;
      const Real t = q < 1e12 ? _IntegerPart(q) : std::floor(q);
      returnReal(link, a - b * t);
      break;
    }
    case 99:
      if (GetParamKind(link, 1) == kCV_Long) {
        const sLONG v = GetLongParam(link, 1);
        returnLong(link, v == INT32_MIN ? v : (v < 0 ? -v : v));
      } else {
        returnReal(link, std::fabs(GetRealParam(link, 1)));
      }
      break;
    default: break;
  }
  std::fesetround(FE_TONEAREST);
}

void do_trigo(runtimeq7Link* link) {
  const Real v = GetRealParam(link, 1);
  Real r = 0;
  switch (link->fCommand) {
    case 17: r = std::sin(v); break;
    case 18: r = std::cos(v); break;
    case 19: r = std::tan(v); break;
    case 20: r = std::atan(v); break;
    case 21: r = std::exp(v); break;
    case 22: r = std::log(v); break;
    default: break;
  }
  returnReal(link, r);
}

void do_SquareRoot(runtimeq7Link* link) { returnReal(link, std::pow(GetRealParam(link, 1), 0.5)); }

void do_jma(runtimeq7Link* link) {
  datum date;
  GetDateParam(link, 1, date);
  switch (link->fCommand) {
    case 23: returnLong(link, date.day); break;
    case 24: returnLong(link, date.month); break;
    case 25: returnLong(link, date.year); break;
    case 114: {
      if (date.IsNull()) {
        returnLong(link, 2);
        break;
      }
      // Day 0 of 1 January 1904 is a Friday (5 counting Sunday as 0).
      const sLONG8 days = sLONG8(ConvertDateToDays(date));
      sLONG weekday = sLONG((days + 5) % 7);
      if (weekday < 0) weekday += 7;
      returnLong(link, weekday + 1);
      break;
    }
    default: break;
  }
}

void do_Non(runtimeq7Link* link) { returnBool(link, !GetBoolParam(link, 1)); }

// The local date and the local time of day in seconds now.
static void _LocalNow(datum& date, sLONG& seconds) {
  // Request 73 (the server's time) waits for client/server: the local time is given.
  const vkit::VTime now = vkit::VTime::Now();
  sWORD year, month, day, hour, minute, second, ms;
  now.GetLocalTime(year, month, day, hour, minute, second, ms);
  date.year = year;
  date.month = month;
  date.day = day;
  seconds = hour * 3600 + minute * 60 + second;
}

void do_datejour(runtimeq7Link* link) {
  datum date;
  sLONG seconds;
  _LocalNow(date, seconds);
  returnDate(link, date);
}

void do_heure(runtimeq7Link* link) {
  datum date;
  sLONG seconds;
  _LocalNow(date, seconds);
  returnTime(link, seconds);
}

void do_hasard(runtimeq7Link* link) {
  thread_local std::mt19937 generator{std::random_device{}()};
  returnLong(link, sLONG(generator() & 0x7FFF));
}

void do_SetCentury(runtimeq7Link* link) {
  const sLONG century = GetLongParam(link, 1);
  sLONG pivot = 0;
  const bool hasPivot = GetLongOptParam(link, 2, pivot);
  SetDefaultCentury(century, hasPivot ? &pivot : nullptr);
}

datum AddToDate(datum date, sLONG years, sLONG months, sLONG days) {
  sLONG year = date.year + years;
  sLONG month = date.month;
  if (months >= 0) {
    const sLONG t = month + months - 1;
    year += t / 12;
    month = t % 12 + 1;
  } else {
    const sLONG m = -months;
    year -= m / 12;
    month -= m % 12;
    if (month <= 0) {
      year -= 1;
      month += 12;
    }
  }
  if (month == 0 || year == 0) return datum{};
  datum result{date.day, short(month), short(year)};
  if (result.day == 0) {
    if (days == 0) return datum{};
    result.day = 1;
    days -= 1;
  } else {
    // The last day of a shorter month: 31 January plus a month is the end of February.
    while (result.day > 1) {
      datum check;
      ConvertDaysToDate(ConvertDateToDays(result), &check);
      if (check == result) break;
      --result.day;
    }
  }
  if (days != 0) ConvertDaysToDate(ConvertDateToDays(result) + days, &result);
  return result;
}

void do_AddtoDate(runtimeq7Link* link) {
  datum date;
  GetDateParam(link, 1, date);
  const sLONG years = GetLongParam(link, 2), months = GetLongParam(link, 3), days = GetLongParam(link, 4);
  returnDate(link, AddToDate(date, years, months, days));
}

void do_evdate(runtimeq7Link* link) {
  datum date;
  EvalDate(GetStringParamOrEmpty(link, 1), &date);
  returnDate(link, datevalide(&date) ? date : datum{});
}

void do_totime(runtimeq7Link* link) {
  const uint8_t kind = GetParamKind(link, 1);
  if (kind == kCV_Text || kind == kCV_Unicode || kind == kCV_String || kind == kCV_StrFix) {
    int seconds = 0;
    EvalTime(GetStringParamOrEmpty(link, 1), &seconds);
    returnTime(link, seconds);
  } else {
    returnTime(link, GetLongParam(link, 1));
  }
}

void do2_timestring(runtimeq7Link* link) {
  const sLONG seconds = GetParamKind(link, 1) == kCV_Time ? GetTimeParam(link, 1) : GetLongParam(link, 1);
  vkit::VString text;
  FormatVDuration(vkit::VDuration(sLONG8(seconds) * 1000), 1, text);
  returnString(link, text);
}

void do_SetEpsilon(runtimeq7Link* link) {
  const Real epsilon = GetRealParam(link, 1);
  VDBLanguageContext* context = GetLinkContext(link);
  if (context && context->GetRoot() && epsilon >= 0 && epsilon <= 0.001) context->GetRoot()->SetEpsilon(epsilon);
}

void do_NewUUID(runtimeq7Link* link) {
  vkit::VString text;
  vkit::VUUID(true).GetString(text);
  returnString(link, text);
}

void do_timestamp(runtimeq7Link* link) {
  vkit::VString text;
  vkit::VTime::Now().GetRfc3339String(text, vkit::kRfc3339_LocalOffset);
  returnString(link, text);
}

}  // namespace q7
