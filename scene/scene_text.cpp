#include "scene/scene_text.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace Pellmora {

namespace {

// Calls `visit(i)` for every byte of the text that is neither in a comment nor white space, nor inside a
// string: a string shows as its opening quote alone.
template <class Visit>
void ForEachTokenByte(std::string_view s, Visit visit) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      visit(i);
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 1;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      visit(i);
    }
  }
}

// Blanks every comma that is followed (past white space and comments) by } or ]. Blanking keeps every
// byte where it was, so the parser's line and column still point into the file as written.
std::string BlankTrailingCommas(std::string_view text) {
  std::string s(text);
  std::size_t pendingComma = std::string::npos;
  ForEachTokenByte(text, [&](std::size_t i) {
    char c = text[i];
    if ((c == '}' || c == ']') && pendingComma != std::string::npos) s[pendingComma] = ' ';
    pendingComma = c == ',' ? i : std::string::npos;
  });
  return s;
}

// The parser's tree is copied by recursion, one call per level, so a value of 100,000 nested arrays
// overflows the stack. Far more than a scene needs: the game's own nests 8 levels deep.
constexpr int kMaxNesting = 64;

// Names where the text first nests deeper than kMaxNesting.
ReadError CheckNesting(std::string_view text) {
  int depth = 0;
  std::size_t tooDeep = std::string::npos;
  ForEachTokenByte(text, [&](std::size_t i) {
    if (tooDeep != std::string::npos) return;
    if (text[i] == '[' || text[i] == '{') {
      if (++depth > kMaxNesting) tooDeep = i;
    } else if ((text[i] == ']' || text[i] == '}') && depth > 0) {
      --depth;
    }
  });
  if (tooDeep == std::string::npos) return {};
  std::size_t lineStart = text.rfind('\n', tooDeep);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  const auto line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n') + 1;
  return ReadError::Because("arrays and objects nested deeper than " + std::to_string(kMaxNesting) +
                            " levels, at line " + std::to_string(line) + ", column " +
                            std::to_string(tooDeep - lineStart + 1));
}

// The parser's message ends with the token it stopped at ("...; last read: '<token>'", "number overflow
// parsing '<token>'"), which may be a whole string or number of the file: cut like every string a message
// quotes.
std::string CutLastToken(std::string what) {
  if (what.empty() || what.back() != '\'') return what;
  for (std::string_view before : {"last read: '", "parsing '"}) {
    std::size_t at = what.find(before);
    if (at == std::string::npos) continue;
    std::size_t from = at + before.size() - 1;
    std::string_view token(what.data() + from + 1, what.size() - from - 2);
    if (token.size() <= kQuotedBytes) return what;
    return what.substr(0, from) + Quoted(token, '\'');
  }
  return what;
}

// Follows the parser through the document to name where a key is given twice.
class DuplicateKeyFinder {
 public:
  bool Event(nlohmann::detail::parse_event_t event, const Json& parsed) {
    using E = nlohmann::detail::parse_event_t;
    switch (event) {
      case E::object_start:
        frames.push_back({false, 0, {}, {}});
        break;
      case E::array_start:
        frames.push_back({true, 0, {}, {}});
        break;
      case E::key: {
        Frame& f = frames.back();
        f.key = parsed.get<std::string>();
        if (!f.keys.insert(f.key).second && !error) {
          error = ReadError::Because("the key " + Quoted(f.key) + " is given twice");
          for (std::size_t i = frames.size() - 1; i-- > 0;) {
            if (frames[i].isArray)
              error.AtIndex(frames[i].index);
            else
              error.At(frames[i].key);
          }
        }
        break;
      }
      case E::object_end:
      case E::array_end:
        frames.pop_back();
        ElementDone();
        break;
      case E::value:
        ElementDone();
        break;
    }
    return true;
  }
  ReadError error;

 private:
  struct Frame {
    bool isArray;
    std::size_t index;
    std::string key;
    std::set<std::string> keys;
  };
  void ElementDone() {
    if (!frames.empty() && frames.back().isArray) ++frames.back().index;
  }
  std::vector<Frame> frames;
};

}  // namespace

ReadError ParseSceneJson(std::string_view text, Json& out) {
  if (ReadError e = CheckNesting(text)) return e;
  std::string cleaned = BlankTrailingCommas(text);
  DuplicateKeyFinder finder;
  try {
    out = Json::parse(
        cleaned,
        [&finder](int /*depth*/, nlohmann::detail::parse_event_t event, Json& parsed) {
          return finder.Event(event, parsed);
        },
        /*allow_exceptions=*/true, /*ignore_comments=*/true);
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." -> "parse error at line ...";
    // a number too large for a double ("number overflow parsing '1e400'") comes as out_of_range.
    std::string what = e.what();
    std::size_t start = what.find("] ");
    return ReadError::Because(CutLastToken(start == std::string::npos ? what : what.substr(start + 2)));
  }
  if (finder.error) return finder.error;
  return {};
}

}  // namespace Pellmora
