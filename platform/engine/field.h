#pragma once
// A behaviour lists the fields that the scene file may set in a small table next to its declaration,
// each number with the range it may take:
//   static constexpr auto Fields() {
//     return std::tuple{Field("speedVer", &PlayerController::speedVer, Positive(100)),
//                       Field("playerController", &GameManager::playerController)};
//   }
// The scene loader walks that table; a name that is not in it is an error, and so is a number outside
// its range. A number field without a range does not compile: a count or a time from a file is bounded.
#include <tuple>
#include <type_traits>

namespace Pellmora {

// The values a number field may take, and how the message words a value below them.
struct Bounds {
  enum class Low { Closed, Open };
  double lo, hi;
  Low low = Low::Closed;
  const char* belowText = nullptr;  // "must be at least 2"; null: worded from lo
  bool highOpen = false;

  constexpr bool Holds(double v) const {
    bool aboveLow = low == Low::Open ? v > lo : v >= lo;
    bool belowHigh = highOpen ? v < hi : v <= hi;
    return aboveLow && belowHigh;
  }
};

// lo .. hi
constexpr Bounds Between(double lo, double hi) { return {lo, hi}; }
// 0 .. hi
constexpr Bounds NotNegative(double hi) { return {0, hi, Bounds::Low::Closed, "must not be negative"}; }
// above 0, at most hi
constexpr Bounds Positive(double hi) { return {0, hi, Bounds::Low::Open, "must be positive"}; }
// n .. hi; `why` words a value below n
constexpr Bounds AtLeast(double n, double hi, const char* why = nullptr) { return {n, hi, Bounds::Low::Closed, why}; }
// strictly between lo and hi
constexpr Bounds StrictlyBetween(double lo, double hi) { return {lo, hi, Bounds::Low::Open, nullptr, true}; }

template <class M>
inline constexpr bool kIsNumber = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;

template <class C, class M>
struct FieldRef {
  const char* name;
  M C::*member;
  static constexpr bool kBounded = false;
};

template <class C, class M>
struct BoundedFieldRef {
  const char* name;
  M C::*member;
  Bounds bounds;
  static constexpr bool kBounded = true;
};

template <class C, class M>
constexpr FieldRef<C, M> Field(const char* name, M C::*member) {
  static_assert(!kIsNumber<M>, "a number field states its range: Field(name, member, Between(lo, hi))");
  return {name, member};
}

// A number, or a list or vector of numbers, each within `bounds`.
template <class C, class M>
constexpr BoundedFieldRef<C, M> Field(const char* name, M C::*member, Bounds bounds) {
  return {name, member, bounds};
}

}  // namespace Pellmora
