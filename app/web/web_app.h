#pragma once
// The game in a browser page: the desktop window's screens, painter and sound over the same runner,
// with the page's own platform layer: WebGL for the draw list, pointer, touch and key events as the
// game's intents, requestAnimationFrame feeding the fixed-step pacer, pauses when the page is hidden or
// loses focus, Web Audio, and progress kept in localStorage.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/runner.h"
#include "app/web/web_audio.h"
#include "app/web/webgl_drawing.h"
#include "app/window/canvas.h"
#include "app/window/frame_input.h"
#include "app/window/frame_pacer.h"
#include "app/window/game_over_screen.h"
#include "app/window/in_game_screen.h"
#include "app/window/pause_screen.h"
#include "app/window/power_up_timers.h"
#include "app/window/progress.h"
#include "app/window/scene_painter.h"
#include "app/window/start_screen.h"
#include "app/window/title_demo.h"
#include "gameplay/flow/game_state.h"
#include "scene/scene_file.h"

namespace Pellmora {

class WebApp : private UiHost {
 public:
  static constexpr int kLogicalWidth = 1280;
  static constexpr int kLogicalHeight = 720;

  WebApp() = default;
  ~WebApp() override;
  WebApp(const WebApp&) = delete;
  WebApp& operator=(const WebApp&) = delete;

  // Reads the packed scene, makes the WebGL context, loads progress, starts the demo and listens to the
  // page. 0, or 2 with the reason on stderr (the page's console).
  int Open();
  // One animation frame at `nowMs`: input, steps, drawing.
  void Frame(double nowMs);

  // The page's events.
  void Tap(float cssX, float cssY);
  FrameInput& Pending() { return pending; }
  void StartAudio() { audio.Start(); }
  // What the page's test reads (window.pellmora).
  void Publish();

 private:
  enum class ScreenId { Start, InGame, GameOver };

  void PressModeButton(std::string_view name) override;
  void Restart() override;
  void Dash(bool space) override;
  void Pause() override;
  void Resume() override;
  void PickCharacter(int index) override;
  void GiftCoins(int coins) override;
  bool Muted() const override { return muted; }
  bool Suspended() const override { return suspended; }

  void BuildGame();
  void StepOnce();
  void SyncScreen();
  ScreenUnit& Screen(ScreenId id);
  ScreenId MenuScreen();
  UiContext Context();
  void Draw();
  void SaveProgress();
  void OnGameStateChanged(GameState newState, GameState oldState);
  void OnCharacterChanged();

  SceneLoad scene;
  std::unique_ptr<TitleDemo> demo;
  std::unique_ptr<Runner> runner;
  WebGlDrawing gl;
  Canvas canvas;
  std::unique_ptr<ScenePainter> painter;
  PowerUpTimers timers;
  FramePacer pacer{1.0 / 30.0};
  WebAudioOut audio;
  std::optional<Progress> progress;
  bool subscribed = false, gameSubscribed = false;

  StartScreen startScreen;
  InGameScreen inGameScreen;
  GameOverScreen gameOverScreen;
  PauseScreen pauseScreen;
  std::optional<ScreenId> activeScreen;

  FrameInput pending;
  bool paused = false, suspended = false, resumedNow = false, muted = false;
  bool dashPending = false, spacePending = false, restartAsked = false;
  bool menuActed = false;  // a menu action in this step: a second mode press waits for the next
  int modePressAfterStep = -1;
  int sceneLoadSeen = -1;
  double lastMs = -1, uiTime = 0;
  int64_t frames = 0, drawCalls = 0;
  double firstFrameMs = -1;
};

}  // namespace Pellmora
