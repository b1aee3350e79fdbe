#pragma once
// What the window's command-line flags set (their rows: app/window/window_flags.h). Free of SDL, so the
// option parser, built without the window, reads them too.
#include <string>

namespace Pellmora {

struct WindowOptions {
  std::string screenshotPath;
  std::string dataDir;
  bool stats = false;
  std::string iconPath;
  int iconSize = 256;
  bool iconMaskable = false;  // a full square of sky, the cube inside a launcher's crop
  int fps = 0;  // 0: the display's refresh
  bool mute = false;       // start with the sound off
  int musicVolume = -1;    // percent; -1: as saved
  int effectsVolume = -1;  // percent; -1: as saved
  std::string server;      // --server: the board's address, kept with the progress; empty: as saved
};

}  // namespace Pellmora
