#pragma once
// The game in a browser page: the desktop window's screens, painter and sound over the same runner,
// with the page's own platform layer: WebGL for the draw list, pointer, touch and key events as the
// game's intents, requestAnimationFrame feeding the fixed-step pacer, pauses when the page is hidden or
// loses focus, Web Audio, and progress kept in localStorage.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "app/run/options.h"
#include "app/web/web_audio.h"
#include "app/web/webgl_drawing.h"
#include "app/front/canvas.h"
#include "app/front/death_show.h"
#include "app/front/frame_input.h"
#include "app/front/frame_pacer.h"
#include "app/front/logical_size.h"
#include "app/front/play_session.h"
#include "app/front/power_up_timers.h"
#include "app/front/progress.h"
#include "app/front/scene_painter.h"
#include "app/front/screen_set.h"
#include "gameplay/flow/game_state.h"

namespace Pellmora {

// The page's counterpart of the desktop's WindowApp: it wires the same rooms (the play session, the
// screen set, the death show, the painter, the progress) to the page instead of SDL.
class WebApp : private UiHost {
 public:
  static constexpr int kLogicalWidth = LogicalSize::kWidth;
  static constexpr int kLogicalHeight = LogicalSize::kHeight;

  WebApp();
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
  // UiHost
  void PressModeButton(std::string_view name) override { session.PressModeButton(name); }
  void Restart() override { session.Restart(); }
  void GoHome() override;
  void Dash(DashFrom from) override { session.Dash(from); }
  void Pause() override;
  void Resume() override;
  void PickCharacter(int index) override;
  void GiftCoins(int coins) override;
  bool Unlocked(int character) const override { return extras.Unlocked(character); }
  int Price(int character) const override;
  bool Unlock(int character) override;
  bool ScoredIn(int mode) const override { return extras.ScoredIn(mode); }
  int DrawCap() const override { return 0; }  // the browser draws at the display's rate
  void SetDrawCap(int) override {}
  int Volume(AudioChannel channel) const override {
    return channel == AudioChannel::Music ? extras.musicVolume : extras.effectsVolume;
  }
  void SetVolume(AudioChannel channel, int percent) override;
  bool Muted() const override { return extras.muted; }
  void SetMuted(bool m) override;
  bool Suspended() const override { return screens.Suspended(); }

  void StepOnce();
  void SyncScreen();
  UiContext Context();
  void Draw();
  bool SceneUnsettled() const;
  void SaveProgress();
  void OnGameStateChanged(GameState newState, GameState oldState);
  void OnCharacterChanged();
  void OnPlayerDied();

  Options options;
  PlaySession session;
  ScreenSet screens;
  WebGlDrawing gl;
  Canvas canvas;
  std::unique_ptr<ScenePainter> painter;
  std::unique_ptr<DeathShow> death;
  PowerUpTimers timers;
  FramePacer pacer{1.0 / 30.0};
  WebAudioOut audio;
  std::optional<Progress> progress;
  Progress::Extras extras;
  bool subscribed = false, resumedNow = false, frozen = false, menuTuneOn = false;
  const Engine* loadSeenIn = nullptr;
  int loadSeen = -1;
  int64_t unsettledFrame = -1;
  FrameInput pending;
  double lastMs = -1, uiTime = 0;
  int64_t frames = 0, drawCalls = 0;
  double firstFrameMs = -1;
};

}  // namespace Pellmora
