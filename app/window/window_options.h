#pragma once
// The window's command-line flags. Header only and free of SDL, so the option parser (built without the
// window) can hand it every flag it does not know:
//   --screenshot FILE.png  write the frame after --frames frames as PNG, then quit (--frames 0: the
//                          start screen)
//   --data-dir DIR         save progress in DIR instead of the user's data folder
//   --stats                print start-up and frame timings when the window closes
//   --fps N                draw at most N frames a second (default: the display's refresh, at most
//                          144); at the game's own step rate or below, each step is drawn once
//   --icon FILE.png        draw the game's icon into FILE.png and quit (--icon-size N pixels, default 256)
#include <charconv>
#include <string>
#include <string_view>

namespace Pellmora {

struct WindowOptions {
  std::string screenshotPath;
  std::string dataDir;
  bool stats = false;
  std::string iconPath;
  int iconSize = 256;
  int fps = 0;  // 0: the display's refresh
};

enum class WindowFlag { NotMine, Switch, Valued };

inline WindowFlag ClassifyWindowFlag(std::string_view flag) {
  if (flag == "--stats") return WindowFlag::Switch;
  if (flag == "--screenshot" || flag == "--data-dir" || flag == "--fps" || flag == "--icon" || flag == "--icon-size")
    return WindowFlag::Valued;
  return WindowFlag::NotMine;
}

// Sets one flag (`value` is ignored for a switch). Returns what is wrong, naming the flag, or "".
inline std::string ApplyWindowFlag(std::string_view flag, std::string_view value, WindowOptions& w) {
  if (flag == "--stats") {
    w.stats = true;
  } else if (flag == "--screenshot") {
    if (value.size() < 5 || value.substr(value.size() - 4) != ".png")
      return "--screenshot needs a file name ending in .png, not \"" + std::string(value) + "\"";
    w.screenshotPath = value;
  } else if (flag == "--fps") {
    int n = 0;
    std::size_t used = 0;
    for (char c : value) {
      if (c < '0' || c > '9' || n > 100000) break;
      n = n * 10 + (c - '0');
      ++used;
    }
    if (value.empty() || used != value.size() || n < 1 || n > 1000)
      return "--fps needs a whole number of frames a second from 1 to 1000, not \"" + std::string(value) + "\"";
    w.fps = n;
  } else if (flag == "--data-dir") {
    if (value.empty()) return "--data-dir needs a folder name";
    w.dataDir = value;
  } else if (flag == "--icon") {
    if (value.size() < 5 || value.substr(value.size() - 4) != ".png")
      return "--icon needs a file name ending in .png, not \"" + std::string(value) + "\"";
    w.iconPath = value;
  } else if (flag == "--icon-size") {
    int size = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    if (error != std::errc() || end != value.data() + value.size() || size < 16 || size > 1024)
      return "--icon-size needs a whole number of pixels from 16 to 1024, not \"" + std::string(value) + "\"";
    w.iconSize = size;
  }
  return "";
}

inline const char* WindowUsage() {
  return "  --screenshot FILE.png  window: write the frame after --frames frames as PNG, then quit\n"
         "  --data-dir DIR         window: save progress in DIR (default: the user's data folder)\n"
         "  --stats                window: print start-up and frame timings when it closes\n"
         "  --fps N                window: draw at most N frames a second (default: the display's, up to 144)\n"
         "  --icon FILE.png        draw the game's icon into FILE.png and quit\n"
         "  --icon-size N          the icon's width and height in pixels, 16 to 1024 (default 256)\n";
}

}  // namespace Pellmora
