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

#include "platform/engine/math.h"

namespace Pellmora {

// Keys keep the order of the file: behaviours are added, and objects created, in the order written.
using Json = nlohmann::ordered_json;

class ReadError {
 public:
  ReadError() = default;
  static ReadError Because(std::string what) {
    ReadError e;
    e.what = std::move(what);
    return e;
  }
  explicit operator bool() const { return !what.empty(); }

  // Prefix a step of the path: the key or the index under which the faulty value sits. (Appended piece
  // by piece into a new string: g++ 12 at -O3 warns falsely (-Wrestrict) on "literal" + std::string.)
  ReadError& At(std::string_view key) {
    if (*this) Prefix(".", key, "");
    return *this;
  }
  ReadError& AtIndex(std::size_t i) {
    if (*this) Prefix("[", std::to_string(i), "]");
    return *this;
  }
  void Prefix(std::string_view open, std::string_view step, std::string_view close) {
    std::string longer;
    longer.reserve(open.size() + step.size() + close.size() + path.size());
    longer.append(open).append(step).append(close).append(path);
    path = std::move(longer);
  }
  // "templates.Stone.size" (without the leading dot).
  std::string Path() const { return !path.empty() && path[0] == '.' ? path.substr(1) : path; }

  std::string path;  // ".a.b[2]"; empty when the value itself is at fault
  std::string what;  // empty when there is no error
};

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
                error = ReadValue(value, out.*(f.member));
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
