/*
 * Turns moments into UTC day numbers, day numbers into dates and back, and a date into the seed of
 * its course. ParseDate uses both directions: it accepts a day only if DateText gives the input
 * back. DailySeed hashes that same text, so changing DateText's format would change the seeds too.
 */
#include "app/run/calendar.h"

#include <chrono>
#include <cstdio>

#include "platform/engine/fnv1a.h"

namespace Pellmora {

namespace {

// The proleptic Gregorian calendar as whole days, in eras of 400 years that repeat exactly.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years start in March here, which puts the leap day last: January and February count as months
  // 10 and 11 of the year before.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // Leap days come out before the division: day 1460 gives 1459 / 365 = 3, still the fourth year,
  // not 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

// There is no overflow check, so the caller must bound the length; ParseDate passes at most four
// characters.
bool Digits(std::string_view text, int64_t& out) {
  out = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    out = out * 10 + (c - '0');
  }
  return true;
}

}  // namespace

int64_t DayOf(int64_t unixSeconds) {
  // Rounds down before 1970 too: second -1 gives -(86400 / 86400) = -1, where plain division would
  // give 0.
  return unixSeconds >= 0 ? unixSeconds / kSecondsPerDay : -((-unixSeconds + kSecondsPerDay - 1) / kSecondsPerDay);
}

std::string DateText(int64_t day) {
  int64_t y = 0, m = 0, d = 0;
  CivilFromDays(day, y, m, d);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02d-%02d", static_cast<long long>(y), static_cast<int>(m), static_cast<int>(d));
  return text;
}

std::optional<int64_t> ParseDate(std::string_view text) {
  int64_t y = 0, m = 0, d = 0;
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (!Digits(text.substr(0, 4), y) || !Digits(text.substr(5, 2), m) || !Digits(text.substr(8, 2), d))
    return std::nullopt;
  if (y < 1970 || m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
  const int64_t day = DaysFromCivil(y, m, d);
  if (DateText(day) != text) return std::nullopt;  // a 31st of a shorter month, a 29 February off a leap year
  return day;
}

uint64_t DailySeed(int64_t day) { return Fnv1a64(DateText(day)); }

int64_t SecondsToNextDay(int64_t unixSeconds) { return (DayOf(unixSeconds) + 1) * kSecondsPerDay - unixSeconds; }

int64_t WallClock::Now() {
  if (fixed) return *fixed;
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace Pellmora
