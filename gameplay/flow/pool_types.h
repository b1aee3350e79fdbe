#pragma once
// The pool types the game controller hands out, named by what they are in the game, and the one way to
// pick one of them at random. The power-ups are the pool's types tagged "PowerUp", in the scene file's
// stock order (GameManager::powerUpTypes), so a new one needs no line here. Every seeded run draws from
// these lists in their order.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/random.h"

namespace Pellmora {

// The course's hazards, in the order of the game controller's height tables (LimitPosyList).
inline constexpr std::array<std::string_view, 4> kHazardTypes{"Stone", "StoneColumn", "BarGroup", "FloatStone"};
inline constexpr std::array<std::string_view, 2> kSheetTypes{"ShortSheet", "LongSheet"};
// The hazards placed by their kind rather than drawn: a stone on the ground, a column from below (and
// the arena's wall).
inline constexpr std::string_view kStoneType = kHazardTypes[0];
inline constexpr std::string_view kColumnType = kHazardTypes[1];

// One draw of `rng`, uniform over the list.
template <std::size_t N>
std::string_view PickType(const std::array<std::string_view, N>& types, Random& rng) {
  static_assert(N > 0);
  return types[static_cast<std::size_t>(rng.Range(0, static_cast<int>(N)))];
}

// The same for a list the scene makes. An empty list still takes its one draw, so that what comes after
// draws as it would with a list, and gives no type (which the pool hands out nothing for).
inline std::string_view PickType(const std::vector<std::string>& types, Random& rng) {
  const int n = static_cast<int>(types.size());
  const int i = rng.Range(0, n > 0 ? n : 1);
  return n > 0 ? std::string_view(types[static_cast<std::size_t>(i)]) : std::string_view();
}

}  // namespace Pellmora
