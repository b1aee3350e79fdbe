#include "app/window/window_app.h"

#include <algorithm>
#include <cstdio>

#include "app/run/menu_layer.h"
#include "app/window/icon.h"
#include "app/window/png_file.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/camera.h"
#include "platform/files/output_file.h"
#include "app/front/character_shop.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"

namespace Pellmora {

int RunWindow(const Options& options) {
  if (!options.window.iconPath.empty()) return WriteIcon(options);
  WindowApp app(options);
  if (int status = app.Open()) return status;
  return options.window.screenshotPath.empty() ? app.Run() : app.RunScreenshot();
}

WindowApp::WindowApp(const Options& options) : options(options), session(options) { stats.openedAt = NowSeconds(); }

WindowApp::~WindowApp() {
  GameManager::GameStateChanged.Unsubscribe<&WindowApp::OnGameStateChanged>(this);
  PlayerController::PlayerDied.Unsubscribe<&WindowApp::OnPlayerDied>(this);
  if (subscribed) CharacterStore::Instance().CharacterChanged.Unsubscribe<&WindowApp::OnCharacterChanged>(this);
  SoundPlayer::Instance().SetBackend(nullptr);
}

int WindowApp::Open() {
  // A bad scene or replay file is refused before any window opens.
  if (int status = session.Load()) return status;
  const bool screenshot = !options.window.screenshotPath.empty();
  if (!shell.StartVideo(screenshot) || !shell.OpenWindow(!screenshot)) return 1;

  if (auto folder = Progress::Folder(options.window.dataDir)) {
    progress.emplace(*folder);
    extras = progress->Load();
  }
  // Only the player's own play is kept. A scripted picture or a timed run shows the saved progress but
  // never changes it; nor does a replay, whose coins and points were won in another run, nor the bot's.
  keepsProgress = !screenshot && !session.Replaying() && options.frames == 0 && !options.tools.bot;
  // A screenshot is silent: it runs faster than real time and nobody listens.
  if (!screenshot && audio.Open()) soundBackend = &audio;
  SoundPlayer::Instance().SetBackend(soundBackend);
  audio.SetMuted(extras.muted);
  audio.SetVolumes(extras.musicVolume, extras.effectsVolume);

  painter = std::make_unique<ScenePainter>(session.Scene());
  painter->SetBlend(&blend);
  SDL_DisplayMode mode{};
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    displayRate = std::min<double>(mode.refresh_rate, kMaxDrawRate);
  death = std::make_unique<DeathShow>(session.Scene());
  // The saved pick needs the scene's roster; the demo's cube then wears it too.
  CharacterStore::Instance().SetCharacters(session.Scene().characters);
  if (progress) progress->ApplyCharacter();
  session.Start(soundBackend);
  pacer = FramePacer(session.FrameTime());
  SetDrawCap(screenshot ? 1 : options.window.fps);  // a screenshot draws each step as it stands
  if (session.HasGame()) timers.Update(session.GetRunner().engine(), *painter);

  GameManager::GameStateChanged.Subscribe<&WindowApp::OnGameStateChanged>(this);
  PlayerController::PlayerDied.Subscribe<&WindowApp::OnPlayerDied>(this);
  CharacterStore::Instance().CharacterChanged.Subscribe<&WindowApp::OnCharacterChanged>(this);
  subscribed = true;
  SyncScreen();
  return 0;
}

// --- the loop

void WindowApp::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
}

void WindowApp::HandleEvent(const SDL_Event& e) {
  shell.HandleDeviceEvent(e);
  GatherInput(e, kLogicalWidth, kLogicalHeight, pending);
  if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) shell.Refit();
  redraw = true;  // a resize, an expose, a key: the picture may need to change
}

int WindowApp::Tick(double realSeconds) {
  FrameInput in = pending;
  pending = {};
  // A replay is watched, not played: no input of the viewer's reaches it, so losing the focus (a second
  // window on a display without a window manager) loses nothing and it plays on. The keys still pause it.
  if (session.Replaying()) in.suspend = false;
  uiTime += realSeconds > 0 && realSeconds < 1 ? realSeconds : 0;
  if (in.quit) quit = true;
  if (in.fullScreenKey) shell.ToggleFullScreen();
  if (in.muteKey) SetMuted(!extras.muted);
  if (in.background) SaveProgress();
  SyncScreen();
  if (frozen && (in.Any() || in.comeBack)) SetFrozen(false);
  if (in.suspend) {
    // Only a run in play has a pause screen: over a start or game-over screen "PAUSED" would cover
    // its own words, and there is nothing to lose there.
    if (screens.Active() == ScreenId::InGame) {
      Pause();
      screens.Suspend();
    } else {
      SetFrozen(true);
    }
  } else {
    UiContext ui = Context();
    screens.Update(ui, in);
    // A mode chosen over the demo, or the way home, may have built a runner with another step.
    if (pacer.Step() != session.FrameTime()) {
      stats.lostSteps += pacer.LostSteps();
      pacer = FramePacer(session.FrameTime());
    }
    if (session.HasGame()) timers.Update(session.GetRunner().engine(), *painter);
  }
  if (screens.Paused() || resumedNow || frozen) {
    // The game goes on from where it stood: the time spent paused never turns into steps.
    resumedNow = false;
    pacer.Reset();
    return 0;
  }
  const int due = pacer.Advance(realSeconds);
  if (due > 1) stats.undrawnSteps += due - 1;
  int n = 0;
  for (; n < due; ++n) {
    // A stalled tick steps several frames: a timed run's taps and its end are counted frame by frame.
    if (timedFrames >= 0 && HasGame() && GetRunner().FramesStepped() >= timedFrames) break;
    if (timedTaps && HasGame() && timedTaps->TapsIn(GetRunner().FramesStepped() + 1)) Dash(DashFrom::Tap);
    StepOnce();
  }
  SyncScreen();
  return n;
}

void WindowApp::StartTimedRun() {
  PressModeButton(ModeButton(options.mode));
  timedTaps.emplace(options.tapAt, options.tapEvery);
  timedFrames = options.frames;
}

void WindowApp::StepOnce() {
  const double t0 = NowSeconds();
  blend.BeforeStep(ShownEngine());
  session.Step();
  if (session.HasGame() && !session.Replaying()) {
    const int mode = static_cast<int>(GameManager::gameMode);
    if (ScoreKeeper::Instance().Current() > 0 && !extras.ScoredIn(mode)) extras.scoredModes |= 1u << mode;
  }
  if (session.HasGame()) {
    timers.Update(session.GetRunner().engine(), *painter);
    // A restarted scene has a live cube again: the last death is over.
    const GameObject* cube = session.GetRunner().engine().FindWithTag(Tags::Player);
    const PlayerController* pc = cube ? cube->GetComponent<PlayerController>() : nullptr;
    if (death->Showing() && pc && !pc->IsDie()) death->Clear();
  }
  const Engine& shown = ShownEngine();
  // A runner's build steps once before it is shown; only a reload in the same engine is unsettled.
  if (&shown != loadSeenIn || shown.SceneLoads() != loadSeen) {
    unsettledFrame = &shown == loadSeenIn ? shown.FrameCount() : -1;
    loadSeenIn = &shown;
    loadSeen = shown.SceneLoads();
  }
  stats.NoteStep(NowSeconds() - t0);
}

bool WindowApp::SceneUnsettled() const {
  const Engine& shown = ShownEngine();
  return &shown == loadSeenIn && shown.SceneLoads() == loadSeen && shown.FrameCount() == unsettledFrame;
}

int WindowApp::Run() {
  const bool timed = options.frames > 0 && !session.Replaying();
  if (timed) StartTimedRun();  // a timed run plays at once, for measurements
  double last = NowSeconds();
  double lastDraw = -1;
  bool drawn = false;
  while (!quit) {
    PumpEvents();
    double now = NowSeconds();
    if (timed) pending.suspend = false;  // a timed run is not watched: it never pauses itself
    int stepped = Tick(now - last);
    last = now;
    // A paused game is drawn again only when something happened: it costs nothing while left alone.
    // In play, each step is drawn, or with blending a frame whenever the drawing rate allows one.
    const double drawEvery = 1.0 / DrawRate();
    const bool still = screens.Paused() || frozen;
    const bool due = blend.On() ? now - lastDraw >= drawEvery * 0.95 : stepped > 0;
    if ((!still && due) || !drawn || redraw) {
      Draw();
      lastDraw = now;
      drawn = true;
      redraw = false;
    }
    if (timed && GetRunner().FramesStepped() >= options.frames) break;
    if (ReplayOver()) break;  // played to its end, or gone another way
    // Sleep until the next step is due, but wake for input at once.
    double wait = still ? 0.5 : pacer.UntilNextStep();
    if (!still && blend.On()) wait = std::min(wait, lastDraw + drawEvery - NowSeconds());
    if (wait > 0.002) SDL_WaitEventTimeout(nullptr, static_cast<int>(wait * 1000.0));
  }
  SaveProgress();
  if (options.window.stats) stats.Print(shell.RendererName(), pacer.LostSteps());
  return Finish();
}

int WindowApp::RunScreenshot() {
  // With --frames 0 the picture is the start screen, before any button is pressed.
  if (options.frames > 0 && !session.Replaying()) PressModeButton(ModeButton(options.mode));
  SyncScreen();
  TapSchedule taps(options.tapAt, options.tapEvery);
  for (int64_t frame = 1; frame <= options.frames; ++frame) {
    PumpEvents();
    pending = {};  // the picture depends on the command line alone
    if (taps.TapsIn(frame)) Dash(DashFrom::Tap);
    StepOnce();
    uiTime += pacer.Step();
    SyncScreen();
    Draw();
  }
  SDL_Surface* frame = CaptureFrame();
  if (!frame) {
    std::fprintf(stderr, "pellmora: cannot read the frame back (%s)\n", SDL_GetError());
    return 1;
  }
  // Through a temporary and a rename, as every output: a picture is there whole or not at all.
  OutputFile out(options.window.screenshotPath);
  std::string pngWhy;
  const bool written = out.Ok() && WritePng(frame, out.TemporaryPath(), pngWhy);
  SDL_FreeSurface(frame);
  if (!out.Ok() || !written || !out.Commit()) {
    std::string why = !out.Error().empty() ? out.Error() : "cannot write " + options.window.screenshotPath + " (" + pngWhy + ")";
    std::fprintf(stderr, "pellmora: %s\n", why.c_str());
    return 1;
  }
  if (options.window.stats) stats.Print(shell.RendererName(), pacer.LostSteps());
  return Finish();
}

// --- screens

void WindowApp::SyncScreen() {
  UiContext ui = Context();
  screens.Show(session.Showing(), ui);
  // The title and game-over screens have their own tune; in play the run's music takes over.
  const bool menuTune = screens.Active() != ScreenId::InGame;
  if (menuTune != menuTuneOn) audio.SetMenuMusic(menuTuneOn = menuTune);
}

UiContext WindowApp::Context() {
  return UiContext{shell.GetCanvas(), *this, session.Menu(), *painter, timers, static_cast<float>(kLogicalWidth),
                   static_cast<float>(kLogicalHeight), static_cast<float>(uiTime), DeathCauseWords(death->Cause()), &ShownEngine()};
}

std::optional<Pt> WindowApp::ButtonCentre(std::string_view name) const {
  const Button* b = screens.FindButton(name);
  if (!b) return std::nullopt;
  return b->Centre();
}

// --- UiHost

void WindowApp::Pause() {
  if (screens.Paused()) return;
  audio.SetPaused(true);
  UiContext ui = Context();
  screens.Pause(ui);
}

void WindowApp::Resume() {
  if (!screens.Paused()) return;
  screens.Resume();
  resumedNow = true;
  pacer.Reset();
  audio.SetPaused(false);
}

double WindowApp::DrawRate() const { return drawCap > 0 ? std::min<double>(drawCap, 1000) : displayRate; }

void WindowApp::SetDrawCap(int fps) {
  drawCap = fps < 0 ? 0 : fps;
  // Blending needs at least a few frames drawn between two steps to pay for itself.
  blend.SetOn(DrawRate() > 1.0 / pacer.Step() + 0.5);
}

void WindowApp::SetFrozen(bool f) {
  frozen = f;
  audio.SetPaused(f);
}

void WindowApp::GoHome() {
  if (session.Replaying()) return;  // a replay plays its own presses
  if (screens.Paused()) {
    screens.Resume();
    audio.SetPaused(false);
  }
  SaveProgress();  // the coins of the run given up are the player's
  session.GoHome();
  death->Clear();
  pacer = FramePacer(session.FrameTime());
  SyncScreen();
}

void WindowApp::PickCharacter(int index) { PickUnlockedCharacter(index, extras); }

int WindowApp::Price(int index) const { return CharacterPrice(index); }

bool WindowApp::Unlock(int index) {
  const UnlockResult result = UnlockCharacter(index, extras);
  if (result == UnlockResult::Unlocked) SaveProgress();  // once more for the picks that change nothing
  return result != UnlockResult::Refused;
}

void WindowApp::GiftCoins(int coins) {
  CoinWallet::Instance().AddCoins(coins);
  SaveProgress();
}

void WindowApp::SetVolume(AudioChannel channel, int percent) {
  (channel == AudioChannel::Music ? extras.musicVolume : extras.effectsVolume) = std::clamp(percent, 0, 100);
  audio.SetVolumes(extras.musicVolume, extras.effectsVolume);
  SaveProgress();
}

void WindowApp::SetMuted(bool m) {
  extras.muted = m;
  audio.SetMuted(m);
  SaveProgress();
}

void WindowApp::SaveProgress() {
  if (progress && keepsProgress) progress->Save(extras);
}

void WindowApp::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
  // The demo's runs are heard too (the event is program-wide): only the player's run is kept.
  if (!session.HasGame()) return;
  if (newState == GameState::GameOver) SaveProgress();  // a run ended: its coins and best score are kept
}

void WindowApp::OnCharacterChanged() { SaveProgress(); }

void WindowApp::OnPlayerDied() {
  if (!session.HasGame()) return;  // the demo's cube: no show over the start screen
  death->OnDeath(session.GetRunner().engine(), GameManager::gameMode, static_cast<float>(uiTime));
  // A thud under the game's own game-over tune, so the hit is heard where it happens.
  if (soundBackend) soundBackend->PlaySound(SoundId::Collide, SoundOptions{.special = true, .autoScaleVolume = false});
}

// --- drawing

void WindowApp::DrawContents() {
  const Engine& shown = ShownEngine();
  View view = View::Of(shown, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight));
  blend.SetShare(blend.On() && !screens.Paused() && !frozen ? static_cast<float>(pacer.Share()) : 1.0f);
  if (const Camera* cam = shown.MainCamera()) {
    const Vector3 c = painter->PositionOf(cam->gameObject());
    view.centreX = c.x;
    view.centreY = c.y;
  }
  view.fillsTarget = !shell.Letterboxed();
  const float now = static_cast<float>(uiTime);
  const Pt shake = death->Shake(now);
  view.centreX -= shake.x / view.pixelsPerUnit;
  view.centreY += shake.y / view.pixelsPerUnit;
  Canvas& canvas = shell.GetCanvas();
  painter->Draw(canvas, shown, view, now);
  if (session.HasGame()) death->DrawOverScene(canvas, shown, view, *painter, now);
  UiContext ui = Context();
  screens.Draw(ui);
  death->DrawFlash(canvas, static_cast<float>(kLogicalWidth), static_cast<float>(kLogicalHeight), now);
}

void WindowApp::Draw() {
  if (SceneUnsettled()) return;
  const double t0 = NowSeconds();
  const Canvas::Counts drawn = shell.Present([this] { DrawContents(); });
  stats.NoteDraw(t0, NowSeconds(), drawn);
  shell.StartGamepads();  // once the first frame is out
}

SDL_Surface* WindowApp::CaptureFrame() { return shell.Capture([this] { DrawContents(); }); }

}  // namespace Pellmora
