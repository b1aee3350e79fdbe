/*
 * Reads the words of a look's shape and detail into enum values by searching constant name tables
 * from front to back; a word that is not there becomes an error listing the known ones. The JSON
 * overloads check that the value is a string and pass its text to the two text readers. The detail
 * reader cuts the text into words: a bare word sets a flag, and a word with a colon goes by its
 * key to the reader of named values or of whole numbers. The result is built in a local, so a
 * refused detail leaves the caller's value as it was.
 */
#include "scene/look_words.h"

#include <array>
#include <charconv>
#include <string>
#include <utility>

namespace Pellmora {

namespace {

template <class E, std::size_t N>
using Names = std::array<std::pair<std::string_view, E>, N>;

// The count is written by hand: one too large would still compile and leave entries with an empty
// name and enum value 0, so an empty string would then read as Rect.
constexpr Names<LookShape, 13> kShapes{{{"rect", LookShape::Rect},
                                        {"roundrect", LookShape::RoundRect},
                                        {"circle", LookShape::Circle},
                                        {"diamond", LookShape::Diamond},
                                        {"gear", LookShape::Gear},
                                        {"chain", LookShape::Chain},
                                        {"cube", LookShape::Cube},
                                        {"sun", LookShape::Sun},
                                        {"ground", LookShape::Ground},
                                        {"sheet", LookShape::Sheet},
                                        {"boss", LookShape::Boss},
                                        {"bar", LookShape::Bar},
                                        {"icon", LookShape::Icon}}};

// 23 names for 22 enum values, since "coin" and "x2" both set Coin.
constexpr Names<LookWord, 23> kWords{{{"bricks", LookWord::Bricks},   {"stone", LookWord::Stone},
                                      {"dashed", LookWord::Dashed},   {"ring", LookWord::Ring},
                                      {"burst", LookWord::Burst},     {"clock", LookWord::Clock},
                                      {"reach", LookWord::Reach},     {"hills", LookWord::Hills},
                                      {"smile", LookWord::Smile},     {"wink", LookWord::Wink},
                                      {"calm", LookWord::Calm},       {"cat", LookWord::Cat},
                                      {"robot", LookWord::Robot},     {"cool", LookWord::Cool},
                                      {"grin", LookWord::Grin},       {"boo", LookWord::Boo},
                                      {"dead", LookWord::Dead},       {"super", LookWord::Super},
                                      {"slow", LookWord::Slow},       {"glasses", LookWord::Glasses},
                                      {"magnet", LookWord::Magnet},   {"coin", LookWord::Coin},
                                      {"x2", LookWord::Coin}}};

// Block has no name here, nor None and Ribbon in the next two tables: those defaults are had by
// leaving the key out, and "body:block" is refused.
constexpr Names<CubeBody, 4> kBodies{
    {{"ball", CubeBody::Ball}, {"box", CubeBody::Box}, {"gem", CubeBody::Gem}, {"ghost", CubeBody::Ghost}}};
constexpr Names<CubeTop, 4> kTops{
    {{"ears", CubeTop::Ears}, {"stalk", CubeTop::Stalk}, {"crown", CubeTop::Crown}, {"antenna", CubeTop::Antenna}}};
constexpr Names<TrailStyle, 4> kTrails{{{"bubbles", TrailStyle::Bubbles},
                                        {"sparks", TrailStyle::Sparks},
                                        {"stars", TrailStyle::Stars},
                                        {"wisp", TrailStyle::Wisp}}};

template <class E, std::size_t N>
std::string Known(const Names<E, N>& names) {
  std::string list;
  for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
  return "(known: " + list + ")";
}

// Writes `out` only on a match, so after a failed search the caller's value still stands.
template <class E, std::size_t N>
bool Find(const Names<E, N>& names, std::string_view name, E& out) {
  for (const auto& [n, value] : names)
    if (n == name) {
      out = value;
      return true;
    }
  return false;
}

// "key:value" with a value from `names`.
template <class E, std::size_t N>
ReadError ReadNamed(std::string_view key, std::string_view value, const Names<E, N>& names, E& out) {
  if (Find(names, value, out)) return {};
  return ReadError::Because("unknown " + std::string(key) + " " + Quoted(value) + " in the detail " + Known(names));
}

// "key:N" with N a whole number.
ReadError ReadCount(std::string_view key, std::string_view value, std::optional<int>& out) {
  int n = 0;
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // from_chars stops at the first character that is no digit, so "3x" yields 3 with `end` short of
  // the text's end, and that test refuses it. A number too big for int sets `ec`, "-1" parses and
  // falls to the range test, and 0 and 100 both pass.
  if (value.empty() || ec != std::errc{} || end != value.data() + value.size() || n < 0 || n > 100)
    return ReadError::Because(std::string(key) + " in the detail needs a whole number from 0 to 100, not " +
                              Quoted(value));
  out = n;
  return {};
}

}  // namespace

ReadError ReadLookShape(std::string_view name, LookShape& out) {
  if (Find(kShapes, name, out)) return {};
  return ReadError::Because("unknown look shape " + Quoted(name) + " " + Known(kShapes));
}

ReadError ReadLookDetail(std::string_view text, LookDetail& out) {
  LookDetail detail;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ',')) ++i;
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != ',') ++j;
    const std::string_view word = text.substr(i, j - i);
    i = j;
    // Separators at the end of the text leave an empty last word: after "wink, " both i and j
    // stand at the end, and the loop finishes here without an error.
    if (word.empty()) continue;
    const std::size_t colon = word.find(':');
    if (colon == std::string_view::npos) {
      // Has no value until Find sets it; the failing branch returns before it could be used.
      LookWord w;
      if (!Find(kWords, word, w))
        return ReadError::Because("unknown word " + Quoted(word) + " in the detail " + Known(kWords) +
                                  " (and body:, top:, trail:, cracks:, teeth:, level:)");
      // Flags add up, so a repeated word changes nothing and two faces in one detail are both
      // kept.
      detail.Add(w);
      continue;
    }
    // Cut at the first colon: "cracks:2" gives "cracks" and "2", while "body:" gives an empty
    // value, which no table holds and ReadCount refuses.
    const std::string_view key = word.substr(0, colon), value = word.substr(colon + 1);
    ReadError e;
    if (key == "body")
      e = ReadNamed(key, value, kBodies, detail.body);
    else if (key == "top")
      e = ReadNamed(key, value, kTops, detail.top);
    else if (key == "trail")
      e = ReadNamed(key, value, kTrails, detail.trail);
    else if (key == "cracks")
      e = ReadCount(key, value, detail.cracks);
    else if (key == "teeth")
      e = ReadCount(key, value, detail.teeth);
    else if (key == "level")
      e = ReadCount(key, value, detail.level);
    else
      e = ReadError::Because("unknown key " + Quoted(key) + " in the detail (known: body, top, trail, cracks, teeth, level)");
    // The first fault ends the reading. A key given twice is no fault: "cracks:1 cracks:3" ends
    // with 3.
    if (e) return e;
  }
  // Replaces the whole value instead of merging, so an empty text resets `out` to the defaults.
  out = detail;
  return {};
}

ReadError FromJson(const Json& j, LookShape& out) {
  if (!j.is_string()) return ReadError::Because("expected the name of a shape, found " + KindOf(j));
  return ReadLookShape(j.get_ref<const std::string&>(), out);
}

ReadError FromJson(const Json& j, LookDetail& out) {
  if (!j.is_string()) return ReadError::Because("expected a string of words, found " + KindOf(j));
  return ReadLookDetail(j.get_ref<const std::string&>(), out);
}

}  // namespace Pellmora
