#include "platform/engine/tag.h"

#include <deque>
#include <mutex>

namespace Pellmora {

const std::string& Tag::Resolve(std::string_view text) {
  // Shared by every engine (the window runs a demo beside tests of its own); a deque keeps each entry
  // where it is while more are added.
  static std::mutex lock;
  static std::deque<std::string> entries;
  std::lock_guard<std::mutex> hold(lock);
  for (const std::string& e : entries)
    if (e == text) return e;
  return entries.emplace_back(text);
}

}  // namespace Pellmora
