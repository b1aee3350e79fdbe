#pragma once
// A behaviour lists the fields that the scene file may set in a small table next to its declaration:
//   static constexpr auto Fields() { return std::tuple{Field("speedVer", &PlayerController::speedVer)}; }
// The scene loader walks that table; a name that is not in it is an error.
#include <tuple>

namespace Pellmora {

template <class C, class M>
struct FieldRef {
  const char* name;
  M C::*member;
};

template <class C, class M>
constexpr FieldRef<C, M> Field(const char* name, M C::*member) {
  return {name, member};
}

}  // namespace Pellmora
