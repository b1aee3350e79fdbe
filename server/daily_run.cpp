/*
 * Finds a seed's day by computing each near day's seed in turn: with today 100, days 98 to 101.
 */
#include "server/daily_run.h"

#include "app/run/calendar.h"

namespace Pellmora {

std::optional<int64_t> DailyDayOf(uint64_t seed, int64_t nowSeconds) {
  const int64_t today = DayOf(nowSeconds);
  for (int64_t day = today - kDailyDaysBack; day <= today + kDailyDaysAhead; ++day)
    if (DailySeed(day) == seed) return day;
  return std::nullopt;
}

}  // namespace Pellmora
