#include "server/rate_limit.h"

#include <algorithm>
#include <cmath>

namespace Pellmora {

namespace {

constexpr std::size_t kForgetPast = 4096;  // addresses kept before the full buckets are dropped

}  // namespace

double RateLimit::Refilled(const Bucket& b, Clock::time_point now) const {
  const double seconds = std::chrono::duration<double>(now - b.at).count();
  return std::min<double>(perMinute, b.tokens + seconds * perMinute / 60.0);
}

int RateLimit::Take(const std::string& address, Clock::time_point now) {
  std::lock_guard hold(lock);
  if (buckets.size() >= kForgetPast)
    std::erase_if(buckets, [&](const auto& entry) { return Refilled(entry.second, now) >= perMinute; });
  auto [it, fresh] = buckets.try_emplace(address, Bucket{static_cast<double>(perMinute), now});
  Bucket& b = it->second;
  b.tokens = Refilled(b, now);
  b.at = now;
  if (b.tokens >= 1) {
    b.tokens -= 1;
    return 0;
  }
  return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) * 60.0 / perMinute)));
}

}  // namespace Pellmora
