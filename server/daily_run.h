#pragma once
// Which day's board a run belongs on. The replay holds no date, only the seed it was played with, and
// the daily course's seed is a function of its date (app/run/calendar.h): a run is a daily run when its
// seed, as played again, is the daily seed of a day near the server's today. Near: the two days before
// (a run ends, or is sent from a page played offline, after midnight) and the day after (a client whose
// clock runs ahead). A seed that is a date's further off plays as any other run, on the mode's board only.
#include <cstdint>
#include <optional>

namespace Pellmora {

inline constexpr int64_t kDailyDaysBack = 2;
inline constexpr int64_t kDailyDaysAhead = 1;

// The day (app/run/calendar.h) whose daily course the seed is, among those near the moment; none else.
std::optional<int64_t> DailyDayOf(uint64_t seed, int64_t nowSeconds);

}  // namespace Pellmora
