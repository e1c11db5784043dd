/*
 * Tests the calendar conversions in the game's floating-point mode. Every day number from 1
 * January of year 1 to 1 January 3000, and every one before the era, must convert to a date and
 * back unchanged; a worker thread under round-to-nearest shows that this depends on the mode.
 * Other tests check fixed day numbers, the leap rules either side of 1582, a day-by-day walk over
 * the reform, DateAddMonths rows that carry a date from one row to the next, and the date texts
 * with their per-thread buffers. The main test thread is expected to be in game mode already,
 * which the first test asserts.
 */
#include "app/calendar.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include "platform/fpenv.h"

namespace {

// The span the exhaustive tests walk.
constexpr int32_t kFirstDay = 1721423;  // 1 January of year 1
constexpr int32_t kLastDay = 2816787;  // 1 January 3000

// Builds a date from its parts and fills in its day number.
GameDate Date(int year, int month, int day) {
  GameDate d;
  d.year = static_cast<int16_t>(year);
  d.month = static_cast<uint8_t>(month);
  d.day = static_cast<uint8_t>(day);
  DateToDayNumber(d);
  return d;
}

GameDate FromDayNumber(int32_t dayNumber) {
  GameDate d;
  d.dayNumber = dayNumber;
  DayNumberToDate(d);
  return d;
}

int CountRoundTripFailures() {
  int failures = 0;
  for (int32_t n = kFirstDay; n <= kLastDay; ++n) {
    GameDate d = FromDayNumber(n);
    // Clearing the day number makes the result come only from year, month and day, never from a
    // leftover value.
    d.dayNumber = 0;
    DateToDayNumber(d);
    if (d.dayNumber != n) ++failures;
  }
  return failures;
}

TEST(Calendar, TestsRunInTheGameFloatMode) { ASSERT_TRUE(plat::InGameFloatMode()); }

TEST(Calendar, EveryDayNumberRoundTripsInGameMode) {
  ASSERT_TRUE(plat::InGameFloatMode());
  EXPECT_EQ(CountRoundTripFailures(), 0);
}

// The same conversion under round-to-nearest loses days: the round trip
// above really depends on the game's floating-point mode.
TEST(Calendar, RoundToNearestBreaksTheRoundTrip) {
  int failures = -1;
  // The floating-point environment belongs to each thread, so changing the rounding here leaves
  // the main thread in game mode.
  std::thread worker([&] {
    std::fesetround(FE_TONEAREST);
    failures = CountRoundTripFailures();
  });
  worker.join();
  // The count of days that fail the round trip under round-to-nearest.
  EXPECT_EQ(failures, 483);
}

TEST(Calendar, KnownDayNumbers) {
  const struct {
    int year, month, day;
    int32_t dayNumber;
  } known[] = {{2000, 1, 1, 2451544}, {1582, 10, 15, 2299160},
               {1582, 10, 4, 2299159},  // the Julian day before
               {1, 1, 1, 1721423},      {-1, 12, 31, 1721422}};
  for (const auto& k : known) {
    SCOPED_TRACE(k.dayNumber);
    EXPECT_EQ(Date(k.year, k.month, k.day).dayNumber, k.dayNumber);
    const GameDate back = FromDayNumber(k.dayNumber);
    EXPECT_EQ(back.year, k.year);
    EXPECT_EQ(back.month, k.month);
    EXPECT_EQ(back.day, k.day);
  }
}

TEST(Calendar, LeapDaySurvives) {
  const GameDate leap = Date(2024, 2, 29);
  EXPECT_EQ(leap.dayNumber, Date(2024, 3, 1).dayNumber - 1);
  const GameDate back = FromDayNumber(leap.dayNumber);
  EXPECT_EQ(back.year, 2024);
  EXPECT_EQ(back.month, 2);
  EXPECT_EQ(back.day, 29);
}

TEST(Calendar, DaysInMonth) {
  EXPECT_EQ(DaysInMonth(Date(2024, 2, 1)), 29);
  EXPECT_EQ(DaysInMonth(Date(2023, 2, 1)), 28);
  // 1900 is a century year not divisible by 400; 2000 is divisible by 400.
  EXPECT_EQ(DaysInMonth(Date(1900, 2, 1)), 28);
  EXPECT_EQ(DaysInMonth(Date(2000, 2, 1)), 29);
  EXPECT_EQ(DaysInMonth(Date(1500, 2, 1)), 29);  // every fourth year before 1582
  // 1582 is not divisible by 4 and so has no leap day.
  EXPECT_EQ(DaysInMonth(Date(1582, 2, 1)), 28);
  EXPECT_EQ(DaysInMonth(Date(2023, 4, 1)), 30);
  EXPECT_EQ(DaysInMonth(Date(2023, 12, 1)), 31);
  GameDate bad;
  bad.year = 2000;
  bad.month = 13;
  EXPECT_EQ(DaysInMonth(bad), 0);
  bad.month = 0;
  EXPECT_EQ(DaysInMonth(bad), 0);
}

// Walks the calendar a day at a time with DaysInMonth and checks every day
// against the day-number conversions, across the Gregorian reform.
TEST(Calendar, DayByDayWalkMatchesTheConversions) {
  int year = 1, month = 1, day = 1;
  for (int32_t n = kFirstDay; n <= kLastDay; ++n) {
    const GameDate d = FromDayNumber(n);
    ASSERT_EQ(d.year, year) << n;
    ASSERT_EQ(d.month, month) << n;
    ASSERT_EQ(d.day, day) << n;
    ASSERT_EQ(Date(year, month, day).dayNumber, n);
    // The walk follows the reform: 4 October 1582 is followed by 15 October.
    if (year == 1582 && month == 10 && day == 4) {
      day = 15;  // the ten days the reform dropped
      continue;
    }
    // The month length comes from the converted date, so a bad DaysInMonth shows up as a mismatch
    // on the next day.
    if (++day > DaysInMonth(d)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
  }
  // The last day checked was 1 January 3000.
  EXPECT_EQ(year, 3000);
  EXPECT_EQ(month, 1);
  EXPECT_EQ(day, 2);
}

// Each row moves a date by its months: from the row's own start, or without
// one from where the row before left it. A 0 is not looked at.
TEST(Calendar, AddMonths) {
  // d carries over between rows. months is passed as int8_t: 127 and −128 are the limits of that
  // type.
  const struct {
    const char* name;
    std::optional<GameDate> start;
    int months;
    int year, month, day;
    int32_t dayNumber;
  } rows[] = {
      {"on over the year's end", Date(2009, 12, 15), 1, 2010, 1, 0, Date(2010, 1, 15).dayNumber},
      {"and back", std::nullopt, -1, 2009, 12, 0, Date(2009, 12, 15).dayNumber},
      {"thirteen back", Date(2010, 3, 1), -13, 2009, 2, 1, Date(2009, 2, 1).dayNumber},
      {"exactly a year and a month back", Date(2010, 1, 20), -13, 2008, 12, 0, 0},
      {"a year back", Date(2010, 1, 20), -12, 2009, 1, 0, 0},
      {"10 years and 7 months on", Date(2010, 5, 2), 127, 2020, 12, 0, 0},
      {"and 128 back", std::nullopt, -128, 2010, 4, 0, 0},
      {"the day of the month is kept", Date(2010, 1, 31), 1, 0, 2, 31, Date(2010, 3, 3).dayNumber},
      {"the day of the month is kept in a leap year", Date(2012, 1, 31), 1, 0, 0, 0, Date(2012, 3, 2).dayNumber},
      {"back over the missing year zero", Date(1, 1, 10), -1, -1, 12, 0, Date(1, 1, 10).dayNumber - 31},
      {"and on over it again", std::nullopt, 1, 1, 1, 0, 0},
      {"a year on over the missing year zero", Date(-1, 6, 1), 12, 1, 6, 0, 0},
  };
  GameDate d;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.start) d = *row.start;
    DateAddMonths(d, row.months);
    EXPECT_EQ(row.year ? d.year : 0, row.year);
    EXPECT_EQ(row.month ? d.month : 0, row.month);
    EXPECT_EQ(row.day ? d.day : 0, row.day);
    EXPECT_EQ(row.dayNumber ? d.dayNumber : 0, row.dayNumber);
  }
}

TEST(Calendar, DateTexts) {
  const GameDate d = Date(2000, 1, 5);
  char text[32];
  FormatDateShort(d, text);
  EXPECT_STREQ(text, "Jan 5, 2000");
  EXPECT_STREQ(FormatDateShortStatic(Date(1999, 9, 30)), "Sep 30, 1999");
  EXPECT_STREQ(FormatDateLong(Date(2010, 12, 25)), "December 25, 2010");
  EXPECT_STREQ(FormatDateLong(Date(-44, 3, 15)), "March 15, -44");

  char small[6];
  // "Jan 5" and its terminator fill the 6 bytes, so ", 2000" is cut.
  FormatDateShort(d, small);
  EXPECT_STREQ(small, "Jan 5");

  GameDate bad = d;
  bad.month = 13;
  FormatDateShort(bad, text);
  // Month 13 has an empty name, so the text starts with the space before the day.
  EXPECT_STREQ(text, " 5, 2000");
  EXPECT_STREQ(FormatDateLong(bad), " 5, 2000");
  EXPECT_STREQ(MonthName(12), "December");
  EXPECT_STREQ(MonthName(24), "Dec");
  EXPECT_STREQ(MonthName(25), "");
}

TEST(Calendar, DateTextBuffersBelongToTheirThread) {
  // Taken before the worker runs; it must still read the same text afterwards, because each thread
  // has its own buffer.
  const char* mine = FormatDateLong(Date(2000, 1, 1));
  std::string other;
  std::thread worker([&] {
    // A new thread has its own floating-point environment and must enter the game mode before
    // converting.
    plat::SetGameFloatMode();
    other = FormatDateLong(Date(1999, 7, 4));
  });
  worker.join();
  EXPECT_EQ(other, "July 4, 1999");
  EXPECT_STREQ(mine, "January 1, 2000");
}

// Before the era too: day 0 is 1 January 4713 BC (year -4713).
TEST(Calendar, DaysBeforeTheEraRoundTrip) {
  int failures = 0;
  for (int32_t n = 0; n < kFirstDay; ++n) {
    GameDate d = FromDayNumber(n);
    // −1 makes sure the converted value is not simply left over.
    d.dayNumber = -1;
    DateToDayNumber(d);
    if (d.dayNumber != n) ++failures;
  }
  EXPECT_EQ(failures, 0);
  const GameDate first = FromDayNumber(0);
  EXPECT_EQ(first.year, -4713);
  EXPECT_EQ(first.month, 1);
  EXPECT_EQ(first.day, 1);
}

}  // namespace
