#pragma once
// The pool types the game controller hands out, named by what they are in the game, and the one way to
// pick one of them at random. A new power-up joins kPowerUpTypes; the order is part of every seeded run.
#include <array>
#include <cstddef>
#include <string_view>

#include "platform/engine/random.h"

namespace Pellmora {

// The course's hazards, in the order of the game controller's height tables (LimitPosyList).
inline constexpr std::array<std::string_view, 4> kHazardTypes{"Stone", "StoneColumn", "BarGroup", "FloatStone"};
inline constexpr std::array<std::string_view, 5> kPowerUpTypes{"SuperPower", "SlowPower", "GlassesPower",
                                                                "MagnetPower", "CoinPower"};
inline constexpr std::array<std::string_view, 2> kSheetTypes{"ShortSheet", "LongSheet"};

// One draw of `rng`, uniform over the list.
template <std::size_t N>
std::string_view PickType(const std::array<std::string_view, N>& types, Random& rng) {
  static_assert(N > 0);
  return types[static_cast<std::size_t>(rng.Range(0, static_cast<int>(N)))];
}

}  // namespace Pellmora
