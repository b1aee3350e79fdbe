#pragma once
// What the window tests against a real board share: a window on the game's own data folder in a fresh
// temporary folder, given a board at 127.0.0.1:PORT, and driving it by its buttons, a frame at a time
// until what the test waits for comes (the board plays each run again before it answers).
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/main/command_line.h"
#include "app/window/window_app.h"
#include "tests/support/temp_folder.h"
#include "tests/window/window_driver.h"

namespace Pellmora::Testing {

class BoardAppTest : public ::testing::Test, protected WindowDriver {
 protected:
  explicit BoardAppTest(const char* folderName) : folder{folderName} {}
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void TearDown() override { app.reset(); }

  // The window with the board at `port`, and `extra` flags.
  void Open(int port, std::vector<std::string> extra) {
    args = {"pellmora", "--data-dir", (folder.path() / "data").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    args.insert(args.end(), {"--server", "http://127.0.0.1:" + std::to_string(port)});
    OpenWith(args);
  }
  // A frame at a time until `done`, within two minutes of real time; `draw`: each frame drawn too.
  bool TickUntil(const std::function<bool()>& done, bool draw = false) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      app->Tick(app->Front().Pacer().Step());
      if (draw) app->DrawnWords();
      std::this_thread::yield();
    }
    return true;
  }

  TempFolder folder;
  std::vector<std::string> args;
};

}  // namespace Pellmora::Testing
