#pragma once
// A per-address budget: each address may make `perMinute` requests a minute, in bursts of as many,
// refilled evenly (a token bucket). Addresses that have been quiet long enough to be full again are
// forgotten, so a flood from many addresses cannot grow the table without end.
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Pellmora {

class RateLimit {
 public:
  using Clock = std::chrono::steady_clock;
  explicit RateLimit(int perMinute) : perMinute(perMinute) {}

  // Takes one request from the address's budget: 0 when there was one, otherwise the whole seconds until
  // there is (for Retry-After).
  int Take(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point at;
  };
  double Refilled(const Bucket& b, Clock::time_point now) const;

  int perMinute;
  std::mutex lock;
  std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace Pellmora
