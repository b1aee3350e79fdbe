#pragma once
// What every window test does with the game's window: open it from a command line, press its buttons,
// click, press keys, and wait for the sounds its own thread makes. The fixtures build on it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/main/command_line.h"
#include "app/window/window_app.h"

namespace Pellmora::Testing {

class WindowDriver {
 protected:
  // The window for the command line `args` (its first word the program's name), opened.
  void OpenWith(const std::vector<std::string>& args) {
    app.reset();
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    parsed = ParseOptions(static_cast<int>(argv.size()), argv.data());
    ASSERT_EQ(parsed.error, "");
    app = std::make_unique<WindowApp>(parsed.options);
    ASSERT_EQ(app->Open(), 0);
  }
  void ClickAt(Pt p, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<Sint32>(p.x);
    e.button.y = static_cast<Sint32>(p.y);
    app->HandleEvent(e);
  }
  // A click on the shown button `button`, and the tick that takes it.
  void Press(std::string_view button) {
    const auto c = app->Front().ButtonCentre(button);
    ASSERT_TRUE(c) << button << " is not on the screen";
    ClickAt(*c);
    app->Tick(0);
  }
  void Key(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.keysym.mod = mod;
    app->HandleEvent(e);
  }
  // The window made `w` x `h` points, as a player drags it, and told so.
  void Resize(int w, int h) {
    SDL_SetWindowSize(app->Shell().Window(), w, h);
    app->PumpEvents();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    app->HandleEvent(e);
  }
  // The sounds are made on a thread of their own, which allocates: a count of what a frame allocates
  // starts once they are ready (within two minutes of real time).
  bool SoundsMade() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (app->Audio().IsOpen() && !app->Audio().SoundsReady()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  OptionsParse parsed;  // the window keeps a reference to its options
  std::unique_ptr<WindowApp> app;
};

}  // namespace Pellmora::Testing
