#include "language/values/dates/Datum.h"

#include <gtest/gtest.h>

using namespace q7;
using vkit::sLONG;

namespace {
datum D(short d, short m, short y) { return datum{d, m, y}; }
}  // namespace

TEST(Datum, DaySerials) {
  struct Case {
    datum date;
    double days;
  } cases[] = {
      {D(1, 1, 1904), 0},       {D(2, 1, 1904), 1},     {D(31, 12, 1903), -1},
      {D(1, 1, 1905), 366},     {D(1, 3, 2000), 35124}, {D(1, 1, 1), -695055},
      {D(31, 12, 9999), 2957003},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(ConvertDateToDays(k.date), k.days) << k.date.day << "/" << k.date.month << "/" << k.date.year;
    datum back;
    EXPECT_EQ(ConvertDaysToDate(k.days, &back), k.date.year);
    EXPECT_TRUE(egald(&back, &k.date)) << k.days;
  }
  // Days and months beyond their range carry over.
  EXPECT_EQ(ConvertDateToDays(D(31, 4, 2020)), ConvertDateToDays(D(1, 5, 2020)));
  EXPECT_EQ(ConvertDateToDays(D(1, 13, 2019)), ConvertDateToDays(D(1, 1, 2020)));
  datum out;
  AddDaysToDate(D(28, 2, 2000), 1, &out);
  EXPECT_TRUE(egald(&out, &(const datum&)D(29, 2, 2000)));
  AddDaysToDate(D(28, 2, 1900), 1, &out);
  EXPECT_EQ(out.month, 3);
  AddDaysToDate(D(0, 0, 0), 10, &out);
  EXPECT_TRUE(out.IsNull());
  AddDaysToDate(D(15, 6, 2020), -0.9, &out);  // the summed serial is truncated
  EXPECT_EQ(out.day, 14);
  AddDaysToDate(D(15, 6, 2020), 0.9, &out);
  EXPECT_EQ(out.day, 15);
  // Before the year 1: day and month 0, the year kept when not negative.
  EXPECT_EQ(ConvertDaysToDate(-695056, &out), 0);
  EXPECT_EQ(out.day, 0);
  EXPECT_EQ(out.month, 0);
  ConvertDaysToDate(-1e9, &out);
  EXPECT_EQ(out.day, 0);
  EXPECT_EQ(out.month, 0);
  EXPECT_EQ(out.year, 0);
}

TEST(Datum, ValidationAndComparison) {
  struct Case {
    datum date;
    bool valid;
  } cases[] = {
      {D(29, 2, 1900), false}, {D(29, 2, 2000), true}, {D(29, 2, 2024), true}, {D(29, 2, 2023), false},
      {D(31, 4, 2020), false}, {D(30, 4, 2020), true}, {D(1, 1, 22001), false}, {D(31, 12, 22000), true},
      {D(0, 0, 0), true},      {D(0, 1, 2020), false}, {D(1, 13, 2020), false}, {D(1, 1, -1), false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(datevalide(&k.date), k.valid) << k.date.day << "/" << k.date.month << "/" << k.date.year;
  EXPECT_TRUE(bonnedate(&(const datum&)D(1, 2, 3)));
  EXPECT_FALSE(bonnedate(&(const datum&)D(1, 0, 3)));
  datum a = D(31, 1, 2020), b = D(1, 2, 2020);
  EXPECT_TRUE(infstrictd(&a, &b));
  EXPECT_TRUE(infd(&a, &b));
  EXPECT_TRUE(supstrictd(&b, &a));
  EXPECT_TRUE(supd(&a, &a));
  EXPECT_TRUE(infd(&a, &a));
  EXPECT_FALSE(infstrictd(&a, &a));
  EXPECT_FALSE(egald(&a, &b));
}

TEST(Datum, CenturySettings) {
  sLONG base, pivot;
  ResetDefaultCentury();
  GetCenturyBaseAndPivot(base, pivot);
  EXPECT_EQ(base, 1900);
  EXPECT_EQ(pivot, 30);
  sLONG p = 150;
  SetDefaultCentury(20, &p);
  GetCenturyBaseAndPivot(base, pivot);
  EXPECT_EQ(base, 2000);
  EXPECT_EQ(pivot, 50);
  SetDefaultCentury(-3, nullptr);  // the pivot stays without a second argument
  EXPECT_EQ(DefaultCentury, 0);
  EXPECT_EQ(PivotYear, 50);
  p = -20;
  SetDefaultCentury(19, &p);
  EXPECT_EQ(PivotYear, 0);
  ResetDefaultCentury();
  EXPECT_EQ(DefaultCentury, 0);
  EXPECT_EQ(PivotYear, 0);
}
