// Days as the daily course and the gifts count them: whole UTC days, dates on the real calendar.
#include "app/run/calendar.h"

#include <gtest/gtest.h>

namespace Pellmora {
namespace {

TEST(Calendar, DatesAndDaysGoBothWays) {
  struct Case {
    const char* date;
    int64_t day;
  } cases[] = {
      {"1970-01-01", 0},     {"1970-03-01", 59},    {"2000-02-29", 11016}, {"2024-02-29", 19782},
      {"2024-03-01", 19783}, {"2026-12-31", 20818}, {"2027-01-02", 20820}, {"9999-12-31", 2932896},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseDate(c.date), c.day) << c.date;
    EXPECT_EQ(DateText(c.day), c.date) << c.day;
  }
  for (const char* bad : {"", "2027-1-02", "2027-01-2", "2027/01/02", "2027-00-10", "2027-13-01", "2027-01-00",
                          "2027-04-31", "2027-02-29", "1900-02-29", "1969-12-31", "2027-01-02 ", "+027-01-02",
                          "2027-0a-02", "20270102"})
    EXPECT_EQ(ParseDate(bad), std::nullopt) << bad;
}

TEST(Calendar, ADayTurnsAtMidnightUtc) {
  const int64_t day = 20820, midnight = day * kSecondsPerDay;
  struct Case {
    int64_t at, day, toNext;
  } cases[] = {
      {midnight, day, kSecondsPerDay},
      {midnight + 1, day, kSecondsPerDay - 1},
      {midnight - 1, day - 1, 1},
      {midnight + 13 * 3600, day, 11 * 3600},
      {-1, -1, 1},  // a clock set before 1970 still gives a day
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DayOf(c.at), c.day) << c.at;
    EXPECT_EQ(SecondsToNextDay(c.at), c.toNext) << c.at;
  }
}

// The seed is FNV-1a 64 of the date's text: these numbers are what every build and the page must give.
TEST(Calendar, TheDailySeedIsFixedByTheDate) {
  EXPECT_EQ(DailySeed(*ParseDate("2027-01-02")), 16555417674163481857u);
  EXPECT_NE(DailySeed(*ParseDate("2027-01-03")), DailySeed(*ParseDate("2027-01-02")));
}

TEST(Calendar, ATestSetsTheClock) {
  {
    WallClock::Override clock(20820 * kSecondsPerDay + 5);
    EXPECT_EQ(WallClock::Today(), 20820);
    clock.Set(20821 * kSecondsPerDay);
    EXPECT_EQ(WallClock::Now(), 20821 * kSecondsPerDay);
  }
  EXPECT_GT(WallClock::Today(), 20000) << "the system's clock again";
}

}  // namespace
}  // namespace Pellmora
