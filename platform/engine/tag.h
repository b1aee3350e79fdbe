#pragma once
// An object's tag. Its text is resolved to one shared entry when the tag is set (when the scene loads, or
// when a test sets one), so comparing two tags in play is comparing two pointers, not two strings.
#include <string>
#include <string_view>

namespace Pellmora {

class Tag {
 public:
  Tag() : Tag("Untagged") {}
  Tag(std::string_view text) : entry(&Resolve(text)) {}  // NOLINT: a tag is written as its text
  Tag(const char* text) : Tag(std::string_view(text)) {}  // NOLINT
  Tag(const std::string& text) : Tag(std::string_view(text)) {}  // NOLINT

  const std::string& Text() const { return *entry; }
  operator const std::string&() const { return *entry; }  // NOLINT: reads as the text it stands for

  friend bool operator==(const Tag& a, const Tag& b) { return a.entry == b.entry; }
  // For tests; the game, the window and the tools compare against tags resolved once (Tags::).
  friend bool operator==(const Tag& a, std::string_view text) { return *a.entry == text; }
  friend bool operator==(const Tag& a, const char* text) { return *a.entry == text; }

 private:
  // The program-wide entry for `text`, made the first time it is asked for; entries never move.
  static const std::string& Resolve(std::string_view text);

  const std::string* entry;
};

}  // namespace Pellmora
