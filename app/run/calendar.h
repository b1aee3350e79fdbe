#pragma once
// Days as the daily course and the daily gifts count them: whole days from 1970-01-01 in UTC, so that
// every player on a date plays the same course and a day turns at the same moment everywhere. The wall
// clock is read through WallClock, which a test sets to the moment it needs instead of waiting for it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Pellmora {

inline constexpr int64_t kSecondsPerDay = 86400;

// The day (from 1970-01-01, day 0) that a moment in seconds since 1970-01-01 00:00 UTC falls on.
int64_t DayOf(int64_t unixSeconds);
// "2027-01-02".
std::string DateText(int64_t day);
// The day of a "YYYY-MM-DD" date from 1970 to 9999, or none for any other text or a date that is not
// on the calendar (2027-02-29).
std::optional<int64_t> ParseDate(std::string_view text);
// The daily course's seed: FNV-1a 64 of the date's text, the same on every build.
uint64_t DailySeed(int64_t day);
// Seconds from a moment to the next midnight UTC, 1 to 86400.
int64_t SecondsToNextDay(int64_t unixSeconds);

class WallClock {
 public:
  // Seconds since 1970-01-01 00:00 UTC: the system's clock, or the one a test set.
  static int64_t Now();
  static int64_t Today() { return DayOf(Now()); }
  // A test's clock for as long as the Override lives: Now() answers `seconds`, which the test moves on.
  class Override {
   public:
    explicit Override(int64_t seconds) : saved(fixed), now(seconds) { fixed = &now; }
    ~Override() { fixed = saved; }
    Override(const Override&) = delete;
    Override& operator=(const Override&) = delete;
    void Set(int64_t seconds) { now = seconds; }

   private:
    const int64_t* saved;
    int64_t now;
  };

 private:
  static inline const int64_t* fixed = nullptr;
};

}  // namespace Pellmora
