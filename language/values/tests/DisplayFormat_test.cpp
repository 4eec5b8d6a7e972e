#include "language/values/dates/DisplayFormat.h"

#include <gtest/gtest.h>

using namespace q7;

TEST(DisplayFormat, LegacyCodesBecomeStandardRecords) {
  struct Case {
    FormatRecord in;
    vkit::sLONG kind;
    short result;
    FormatRecord out;
  } cases[] = {
      {{1, 3, 1, 0, 0}, 4, 1, {4, 0, 0, 3, 4}},     // a date code
      {{1, 8, 0, 0, 0}, 11, 1, {4, 0, 0, 8, 11}},   // a date code on a time value takes the kind
      {{1, 10, 0, 0, 0}, 4, 1, {4, 0, 0, 2, 11}},   // time codes make the working kind a time
      {{1, 14, 0, 0, 0}, 11, 1, {4, 0, 0, 8, 11}},  // code 14 is time format 8
      {{1, 15, 0, 0, 0}, 11, 1, {4, 0, 0, 7, 11}},
      {{1, 20, 0, 0, 0}, 9, 1, {4, 0, 0, 4, 3}},    // picture codes
      {{1, 31, 0, 0, 0}, 9, 1, {4, 0, 0, 15, 3}},
      {{1, 32, 0, 0, 0}, 4, 0, {1, 32, 0, 0, 0}},   // above 31: untouched
      {{4, 0, 1, 6, 4}, 11, 1, {4, 0, 1, 8, 11}},   // time format 6 becomes 8 on a time
      {{4, 0, 1, 6, 4}, 9, 1, {4, 0, 1, 6, 4}},     // a non-display kind changes nothing
      {{4, 2, 0, 6, 4}, 4, 0, {4, 2, 0, 6, 4}},     // a standard record with a legacy code byte
      {{2, 0, 0, 0, 0}, 4, 0, {2, 0, 0, 0, 0}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    FormatRecord r = cases[i].in;
    EXPECT_EQ(updateFormat(&r, cases[i].kind), cases[i].result) << i;
    const FormatRecord& e = cases[i].out;
    EXPECT_EQ(r.fTag, e.fTag) << i;
    EXPECT_EQ(r.fLegacyCode, e.fLegacyCode) << i;
    EXPECT_EQ(r.fBlankIfNull, e.fBlankIfNull) << i;
    EXPECT_EQ(r.fFormat, e.fFormat) << i;
    EXPECT_EQ(r.fKind, e.fKind) << i;
  }
  EXPECT_EQ(updateFormat(nullptr, 4), 0);
}
