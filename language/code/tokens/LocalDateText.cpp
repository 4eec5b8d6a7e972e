#include "language/code/tokens/LocalDateText.h"

#include "language/values/dates/DateFormat.h"

namespace q7 {

namespace {
// Numeric with the full year.
constexpr int kConstantDateFormat = 7;
}  // namespace

void AppendLocalDateText(short day, short month, short year, vkit::VString& ioText) {
  datum date;
  date.day = day;
  date.month = month;
  date.year = year;
  vkit::VString formatted;
  FormatQ7Date(date, 0, kConstantDateFormat, formatted);
  ioText.AppendString(formatted);
}

}  // namespace q7
