#pragma once
// Reading scene values out of JSON. Every read returns a ReadError: empty when the value was fine, or what
// is wrong and where below the value being read, so the loader can name the exact field of a faulty file.
//
// A type reads through `ReadError FromJson(const Json&, T&)`. The overloads here cover the basic types;
// a type of another folder adds its own overload next to it in the scene layer (found by argument-
// dependent lookup), which is also the place to refuse values that parse but make no sense. A plain struct
// with a `Fields()` table and no overload is read field by field.
#include <array>
#include <concepts>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/field.h"
#include "platform/engine/math.h"
#include "platform/files/read_error.h"

namespace Pellmora {

// Keys keep the order of the file: behaviours are added, and objects created, in the order written.
using Json = nlohmann::ordered_json;


// The JSON kind of a value, for messages ("expected a number, found a string").
std::string KindOf(const Json& j);

template <class T>
ReadError ReadValue(const Json& j, T& out);

ReadError FromJson(const Json& j, float& out);
ReadError FromJson(const Json& j, double& out);
ReadError FromJson(const Json& j, int& out);
ReadError FromJson(const Json& j, bool& out);
ReadError FromJson(const Json& j, std::string& out);
ReadError FromJson(const Json& j, Vector2& out);  // [x, y]
ReadError FromJson(const Json& j, Vector3& out);  // [x, y, z]
ReadError FromJson(const Json& j, Color& out);    // [r, g, b, a] in 0..1, "#rrggbb" or "#rrggbbaa"

template <class T, class A>
ReadError FromJson(const Json& j, std::vector<T, A>& out) {
  if (!j.is_array()) return ReadError::Because("expected an array, found " + KindOf(j));
  std::vector<T, A> values(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (ReadError e = ReadValue(j[i], values[i])) return e.AtIndex(i);
  out = std::move(values);
  return {};
}

template <class T, std::size_t N>
ReadError FromJson(const Json& j, std::array<T, N>& out) {
  if (!j.is_array() || j.size() != N)
    return ReadError::Because("expected an array of " + std::to_string(N) + ", found " + KindOf(j));
  std::array<T, N> values = out;
  for (std::size_t i = 0; i < N; ++i)
    if (ReadError e = ReadValue(j[i], values[i])) return e.AtIndex(i);
  out = std::move(values);
  return {};
}

// A value read through a table row with a range: every number in it must lie in the range.
ReadError OutOfBounds(double v, const Bounds& b);  // what the message says of one number
template <class M>
ReadError CheckBounds(const M& value, const Bounds& b) {
  if constexpr (kIsNumber<M>) {
    return b.Holds(static_cast<double>(value)) ? ReadError{} : OutOfBounds(static_cast<double>(value), b);
  } else if constexpr (std::is_same_v<M, Vector2>) {
    if (ReadError e = CheckBounds(value.x, b)) return e.AtIndex(0);
    return CheckBounds(value.y, b).AtIndex(1);
  } else if constexpr (std::is_same_v<M, Vector3>) {
    if (ReadError e = CheckBounds(value.x, b)) return e.AtIndex(0);
    if (ReadError e = CheckBounds(value.y, b)) return e.AtIndex(1);
    return CheckBounds(value.z, b).AtIndex(2);
  } else if constexpr (requires { value.size(); value[0]; }) {
    for (std::size_t i = 0; i < value.size(); ++i)
      if (ReadError e = CheckBounds(value[i], b)) return e.AtIndex(i);
    return {};
  } else {
    static_assert(sizeof(M) == 0, "a range is given for a field that holds no numbers");
  }
}

// Reads one field of a table: its value, then its range when the row gives one.
template <class F, class M>
ReadError ReadField(const F& field, const Json& j, M& member) {
  if (ReadError e = ReadValue(j, member)) return e;
  if constexpr (F::kBounded) return CheckBounds(member, field.bounds);
  return {};
}

// "a, b, c": the names of a field table, for messages.
template <class Tuple>
std::string FieldNames(const Tuple& fields) {
  std::string names;
  std::apply([&](const auto&... f) { ((names += (names.empty() ? "" : ", ") + std::string(f.name)), ...); },
             fields);
  return names;
}

// Reads a JSON object into `out` through a field table (see platform/engine/field.h). Absent keys keep
// their values; an unknown key is an error that lists the known ones.
template <class C, class Tuple>
ReadError ReadFields(const Json& j, C& out, const Tuple& fields) {
  if (!j.is_object()) return ReadError::Because("expected an object, found " + KindOf(j));
  for (const auto& item : j.items()) {
    // Named copies, not structured bindings: clang 14 cannot capture those in the lambda below.
    const std::string& key = item.key();
    const Json& value = item.value();
    bool known = false;
    ReadError error;
    std::apply(
        [&](const auto&... f) {
          (
              [&] {
                if (known || key != f.name) return;
                known = true;
                error = ReadField(f, value, out.*(f.member));
              }(),
              ...);
        },
        fields);
    if (!known) return ReadError::Because("unknown field (known: " + FieldNames(fields) + ")").At(key);
    if (error) return error.At(key);
  }
  return {};
}

template <class T>
ReadError ReadValue(const Json& j, T& out) {
  if constexpr (requires {
                  { FromJson(j, out) } -> std::same_as<ReadError>;
                })
    return FromJson(j, out);
  else if constexpr (requires { T::Fields(); })
    return ReadFields(j, out, T::Fields());
  else
    static_assert(sizeof(T) == 0, "no FromJson(const Json&, T&) for this field type");
}

}  // namespace Pellmora
