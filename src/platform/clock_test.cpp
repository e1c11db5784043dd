/*
 * Tests the clock layer: a fake ClockSource installed through SetClockSource checks that the tick
 * counts are the low 32 bits of the monotonic time and that sleep and local time pass through the
 * installed source. With the fake removed, the system clock must never go back, must sleep at
 * least as long as asked and must agree with the C library's local time. The fixture installs the
 * fake in SetUp and clears it in TearDown so that later tests see the system clock. Timer-period
 * requests are counted, and an unmatched end never takes the count below zero.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <array>
#include <ctime>
#include <vector>

namespace plat {
namespace {

// Time that moves only when told to, or when someone sleeps.
class FakeClock : public ClockSource {
 public:
  // Time moves only when a test writes now or when SleepMs adds to it; each sleep is recorded.
  uint64_t MonotonicMs() override { return now; }
  void SleepMs(uint32_t ms) override {
    sleeps.push_back(ms);
    now += ms;
  }
  LocalTime Now() override { return local; }

  uint64_t now = 0;
  std::vector<uint32_t> sleeps;
  LocalTime local;
};

class FakeClockTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClockSource(&fake_); }
  void TearDown() override { SetClockSource(nullptr); }
  FakeClock fake_;
};

TEST_F(FakeClockTest, TheTickIsTheLow32BitsOfTheMonotonicClock) {
  // Adding 7 to 0xFFFFFFFE gives 0x100000005, whose low word is 5, while MonotonicMs keeps all 64
  // bits.
  fake_.now = 0xFFFFFFFEull;
  EXPECT_EQ(TickCount(), 0xFFFFFFFEu);
  EXPECT_EQ(MultimediaTimeMs(), 0xFFFFFFFEu);
  fake_.now += 7;  // past 2^32
  EXPECT_EQ(TickCount(), 5u);
  EXPECT_EQ(MultimediaTimeMs(), 5u);
  EXPECT_EQ(MonotonicMs(), 0x100000005ull);
  // Differences taken in 32 bits survive the wrap.
  EXPECT_EQ(TickCount() - 0xFFFFFFFEu, 7u);
}

TEST_F(FakeClockTest, SleepAndLocalTimeGoThroughTheInstalledClock) {
  fake_.now = 1000;
  SleepMs(250);
  SleepMs(0);
  EXPECT_EQ(fake_.sleeps, (std::vector<uint32_t>{250, 0}));
  EXPECT_EQ(MonotonicMs(), 1250u);
  // dayOfWeek is left out, so the 0 expected below is its default.
  fake_.local = {.year = 1999, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 58, .milliseconds = 999};
  const LocalTime t = GetLocalTime();
  EXPECT_EQ((std::array{t.year, t.month, t.dayOfWeek, t.day, t.hour, t.minute, t.second, t.milliseconds}),
            (std::array<uint16_t, 8>{1999, 12, 0, 31, 23, 59, 58, 999}));
  EXPECT_EQ(&CurrentClock(), &fake_);
}

TEST(SystemClockTest, ComesBackWhenTheFakeIsRemoved) {
  FakeClock fake;
  SetClockSource(&fake);
  SetClockSource(nullptr);
  // Clearing the source reverts to a clock other than the fake.
  EXPECT_NE(&CurrentClock(), static_cast<ClockSource*>(&fake));
}

TEST(SystemClockTest, NeverGoesBackAndSleepsAtLeastAsLongAsAsked) {
  const uint64_t before = MonotonicMs();
  for (int i = 0; i < 1000; ++i) {
    const uint64_t a = MonotonicMs();
    const uint64_t b = MonotonicMs();
    ASSERT_LE(a, b);
  }
  SleepMs(0);
  const uint64_t start = MonotonicMs();
  SleepMs(20);
  EXPECT_GE(MonotonicMs() - start, 20u);
  EXPECT_GE(start, before);
  // The system tick is the monotonic clock's low word, read a moment later.
  const uint64_t mono = MonotonicMs();
  const uint32_t tick = TickCount();
  // The tick is read after mono, so the unsigned difference of their low words is a small forward
  // step, even across a wrap.
  EXPECT_LE(tick - static_cast<uint32_t>(mono), 1000u);
}

TEST(SystemClockTest, LocalTimeMatchesTheCLibrary) {
  std::time_t now = std::time(nullptr);
  std::tm expected{};
  ASSERT_NE(localtime_r(&now, &expected), nullptr);
  const LocalTime t = GetLocalTime();
  // A second may tick between the two readings; the date fields may then move
  // at midnight, so only what cannot change within a second apart from that is
  // compared strictly.
  EXPECT_GE(t.year, expected.tm_year + 1900);
  EXPECT_LE(t.year, expected.tm_year + 1901);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_LE(t.dayOfWeek, 6);
  EXPECT_LE(t.hour, 23);
  EXPECT_LE(t.minute, 59);
  EXPECT_LE(t.second, 59);
  EXPECT_LE(t.milliseconds, 999);
  // The month and weekday are compared only when the day matches, since a midnight tick between
  // the readings could change all three.
  if (t.day == expected.tm_mday) {
    EXPECT_EQ(t.month, expected.tm_mon + 1);
    EXPECT_EQ(t.dayOfWeek, expected.tm_wday);
  }
}

TEST(TimerPeriodTest, BeginsAndEndsStayBalancedAndAStrayEndIsHarmless) {
  // Other code may already hold requests, so base can be nonzero; two stray ends from base leave
  // max(base - 2, 0).
  const int base = TimerPeriodRequests();
  EndTimerPeriod(1);
  EndTimerPeriod(1);
  EXPECT_EQ(TimerPeriodRequests(), base > 2 ? base - 2 : 0);
  const int start = TimerPeriodRequests();
  BeginTimerPeriod(1);
  BeginTimerPeriod(1);
  EXPECT_EQ(TimerPeriodRequests(), start + 2);
  EndTimerPeriod(1);
  EndTimerPeriod(1);
  EXPECT_EQ(TimerPeriodRequests(), start);
}

}  // namespace
}  // namespace plat
