#include "scene/scene_text.h"

#include <set>
#include <string>
#include <vector>

namespace Pellmora {

namespace {

// Blanks every comma that is followed (past white space and comments) by } or ]. Blanking keeps every
// byte where it was, so the parser's line and column still point into the file as written.
std::string BlankTrailingCommas(std::string_view text) {
  std::string s(text);
  std::size_t pendingComma = std::string::npos;
  for (std::size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '"') {
      pendingComma = std::string::npos;
      for (++i; i < s.size() && s[i] != '"'; ++i)
        if (s[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      std::size_t end = s.find("*/", i + 2);
      i = end == std::string::npos ? s.size() : end + 1;
    } else if (c == ',') {
      pendingComma = i;
    } else if (c == '}' || c == ']') {
      if (pendingComma != std::string::npos) s[pendingComma] = ' ';
      pendingComma = std::string::npos;
    } else if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
      pendingComma = std::string::npos;
    }
  }
  return s;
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
          error = ReadError::Because("the key \"" + f.key + "\" is given twice");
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
    return ReadError::Because(start == std::string::npos ? what : what.substr(start + 2));
  }
  if (finder.error) return finder.error;
  return {};
}

}  // namespace Pellmora
