#pragma once
// The window tests' shared fixture: a WindowApp opened on the dummy video driver with a data folder of
// its own and fresh services, made-up SDL events, and helpers to read its frames.
#include <unistd.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include "app/main/command_line.h"
#include "app/run/calendar.h"
#include "app/run/game_scene.h"
#include "app/run/menu_layer.h"
#include "app/tools/bot.h"
#include "app/tools/replay.h"
#include "app/tools/state_hash.h"
#include "bench/alloc_counter.h"
#include "app/front/screens/game_over_screen.h"
#include "app/front/screens/in_game_screen.h"
#include "app/front/screens/pause_screen.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/step_blend.h"
#include "app/front/draw/unlock_flourish.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "tests/support/case_name.h"
#include "tests/support/temp_folder.h"
#include "tests/window/window_driver.h"
#include "tests/window/x_window_image.h"

#include "app/window/window_app.h"

namespace Pellmora {

using Testing::CaseName;

namespace fs = std::filesystem;

// A new, empty folder in this process's own, which goes as the process ends.
inline fs::path FreshDir(const std::string& name) {
  fs::path dir = Testing::ProcessTempFolder() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Distinct colours over a coarse grid: a blank or one-colour frame has one or two.
inline int DistinctColours(SDL_Surface* s) {
  std::set<Uint32> seen;
  for (int y = 0; y < s->h; y += 16)
    for (int x = 0; x < s->w; x += 16)
      seen.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
  return static_cast<int>(seen.size());
}

inline SDL_Color PixelAt(SDL_Surface* s, int x, int y) {  // RGBA32 surfaces
  const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2], p[3]};
}

// A PNG the program wrote, as an RGBA32 surface (null if it cannot be read: the caller asserts).
inline SDL_Surface* LoadPngRgba(const fs::path& png) {
  SDL_Surface* loaded = IMG_Load(png.string().c_str());
  if (!loaded) return nullptr;
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return s;
}

class WindowAppTest : public ::testing::Test, protected Testing::WindowDriver {
 protected:
  void SetUp() override {
    app.reset();
    // The dummy video driver unless one is named (bench/allocations.sh names x11 under Xvfb).
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    dataDir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
  }
  void TearDown() override {
    app.reset();
    std::error_code ignored;
    fs::remove_all(dataDir, ignored);
  }

  // The player's runs pick seeds of their own; a test plays seed 1 unless it names one (or a day, or a
  // replay), or asks for fresh seeds with pinSeed = false.
  void Open(std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {"pellmora", "--data-dir", dataDir.string()};
    args.insert(args.end(), extra.begin(), extra.end());
    auto given = [&](const char* flag) { return std::find(extra.begin(), extra.end(), flag) != extra.end(); };
    if (pinSeed && !given("--seed") && !given("--daily") && !given("--replay")) args.insert(args.end(), {"--seed", "1"});
    OpenWith(args);
  }
  void Touch(float x, float y) {
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.touchId = 3;
    e.tfinger.x = x;
    e.tfinger.y = y;
    app->HandleEvent(e);
  }
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    app->HandleEvent(e);
  }
  // One frame of real time is exactly the fixed step, so each tick steps once.
  double Frame() const { return app->Front().Pacer().Step(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) app->Tick(Frame());
  }
  GameState State() const { return GameManager::In(app->Front().Session().ShownEngine())->GetGameState(); }
  // The player's services: the progress fills them and every run of the player's plays with them.
  Services& Player() { return app->Front().Session().Player(); }
  RunState& PlayerRun() { return app->Front().Session().PlayerRun(); }
  MenuLayer::Screen Showing() { return app->Front().Session().GetRunner().Menu()->CurrentScreen(); }
  void ReachGameOver();

  fs::path dataDir;
  bool pinSeed = true;
};

struct ModeCase {
  const char* button;
  int mode;
  bool botTaps;  // whether the autoplayer taps in the steady-play test (a sheet's gears end blind runs)
};

class WindowModeTest : public WindowAppTest, public ::testing::WithParamInterface<ModeCase> {};

// Ends the run in play and steps until its game-over screen shows.
inline void WindowAppTest::ReachGameOver() {
  app->Front().Session().GetRunner().Menu()->EndAction();
  for (int i = 0; i < 90 && Showing() != MenuLayer::Screen::GameOver; ++i) app->Tick(Frame());
  ASSERT_EQ(Showing(), MenuLayer::Screen::GameOver);
}

// The game's scene with prices on the second and third characters.
inline std::string PricedScene(const fs::path& dir) {
  std::ifstream in(kDefaultScenePath, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto [look, price] : {std::pair{"\"cube2\"", "30"}, std::pair{"\"cube3\"", "80"}}) {
    const std::string key = std::string("\"look\": ") + look;
    const std::size_t at = text.find(key + " }");
    if (at != std::string::npos) text.insert(at + key.size(), std::string(", \"price\": ") + price);
  }
  const fs::path path = dir / "priced.scene.json";
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

inline std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline int ExitStatus(const std::string& cmd) {
  int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace Pellmora
