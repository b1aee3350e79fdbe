#include "app/front/front_end.h"
#include "app/front/draw/palette.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <utility>
#include <variant>

#include "app/front/draw/bitmap_font.h"
#include "app/front/ghost/ghost_painter.h"
#include "app/run/calendar.h"
#include "app/run/menu_layer.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/camera_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/player_identity.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {

namespace {
// A short buzz says the run is over; a shorter one, a sheet broken or a boss beaten.
constexpr int kDeathBuzzMs = 80;
constexpr int kBreakBuzzMs = 35;
}  // namespace

FrontEnd::FrontEnd(const Options& options, FrontEndAudio& audio) : options(options), audio(audio), session(options), keeper(session.Player()) {
  stats.openedAt = NowSeconds();
}

FrontEnd::~FrontEnd() {
  if (subscribed) session.Player().characters.CharacterChanged.Unsubscribe<&FrontEnd::OnCharacterChanged>(this);
  session.Player().sound.SetBackend(nullptr);
}

void FrontEnd::Start(Platform platform) {
  canvas = platform.canvas;
  toggleFullScreen = std::move(platform.toggleFullScreen);
  fullScreen = std::move(platform.fullScreen);
  canvas->SetPicture(stage.width, stage.height);
  vibrate = std::move(platform.vibrate);
  touchInput = platform.touchFirst;
  soundOn = platform.soundOn;
  // Only the player's own play is kept. A scripted picture or a timed run shows the saved progress but
  // never changes it; nor does a replay, whose coins and points were won in another run, nor the bot's.
  const bool keeps = options.window.screenshotPath.empty() && !session.Replaying() && options.frames == 0 &&
                     !options.tools.bot;
  keeper.Open({platform.saveFolder, keeps, std::move(platform.toSave), std::move(platform.saved)});
  keeper.SoundAsAsked(options.window.mute, options.window.musicVolume, options.window.effectsVolume);
  ghosts.emplace(session.Scene(), session.SceneChecksum());
  keeper.KeepGhosts(*ghosts);
  // Before each daily run's build: its ghost's path, worked out on a runner of its own.
  session.OnDailyBuild([this](int mode, uint64_t seed) {
    if (!keeper.Ghosts()) return;
    ghosts->Prepare(mode, seed);
    if (!ghosts->Why().empty()) Say("NO GHOST: " + ghosts->Why());
  });
  StartBoard(platform);
  session.Player().sound.SetBackend(soundOn ? &audio : nullptr);
  audio.SetMuted(keeper.Muted());
  audio.SetVolumes(keeper.Volume(AudioChannel::Music), keeper.Volume(AudioChannel::Effects));

  painter = std::make_unique<ScenePainter>(session.Scene());
  painter->SetBlend(&blend);
  displayRate = std::min(platform.displayRate > 0 ? platform.displayRate : 60.0, kMaxDrawRate);
  death = std::make_unique<DeathShow>(session.Scene());
  death->SetCalm(keeper.ReducedMotion());
  // The saved pick needs the scene's roster; the demo's cube then wears it too.
  session.Player().characters.SetCharacters(session.Scene().characters);
  keeper.ApplyCharacter();
  session.Start(soundOn ? &audio : nullptr);
  pacer = FramePacer(session.FrameTime());
  SetDrawCap(platform.drawCap);
  if (session.HasGame()) timers.Update(session.GetRunner().engine(), *painter);

  stateChanged = session.PlayerRun().GameStateChanged.Connect<&FrontEnd::OnGameStateChanged>(this);
  playerDied = session.PlayerRun().PlayerDied.Connect<&FrontEnd::OnPlayerDied>(this);
  session.Player().characters.CharacterChanged.Subscribe<&FrontEnd::OnCharacterChanged>(this);
  subscribed = true;
  SyncScreen();
}

// --- the loop

int FrontEnd::Tick(const FrameInput& in, double realSeconds) {
  uiTime += realSeconds > 0 && realSeconds < 1 ? realSeconds : 0;
  if (in.touch) touchInput = true;
  else if (in.AnyKey()) touchInput = false;
  if (in.muteKey) Act(Choice::Mute{!keeper.Muted()});
  if (in.background) SaveProgress();
  if (board && board->Tick(keeper.Board(), uiTime)) SaveProgress();  // a run waiting went to the board
  if (board) {
    TakeBoardReplays();
    AskBoardGhosts();
  }
  SyncScreen();
  if (frozen && (in.Any() || in.comeBack)) SetFrozen(false);
  if (in.suspend) {
    // Only a run in play has a pause screen: over a start or game-over screen "PAUSED" would cover
    // its own words, and there is nothing to lose there.
    if (screens.Active() == ScreenId::InGame && !session.Watched()) {
      Pause();
      screens.Suspend();
    } else {
      SetFrozen(true);
    }
  } else if (session.Watched()) {
    // A watched run takes none of the viewer's input: a tap, a key or a pad's button ends it.
    if (in.tap || in.space || in.pauseKey || in.restartKey || in.confirm || in.modeKey >= 0) EndWatch();
  } else {
    UiContext ui = Context();
    FrameInput inPoints = in;  // the screens are laid out in points
    inPoints.tapAt = in.tapAt * (1 / stage.uiScale);
    Act(screens.Update(ui, inPoints));
    UiContext after = Context();  // the answer may have ended the runner `ui` pointed into
    screens.Answered(after);
    // A mode chosen over the demo, or the way home, may have built a runner with another step.
    if (pacer.Step() != session.FrameTime()) {
      stats.lostSteps += pacer.LostSteps();
      pacer = FramePacer(session.FrameTime());
      SetDrawCap(drawCap);  // whether blending pays depends on the step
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
    if (timedFrames >= 0 && session.HasGame() && session.GetRunner().FramesStepped() >= timedFrames) break;
    if (timedTaps && session.HasGame() && timedTaps->TapsIn(session.GetRunner().FramesStepped() + 1))
      session.Dash(DashFrom::Tap);
    StepOnce();
  }
  SyncScreen();
  return n;
}

void FrontEnd::StartTimedRun() {
  session.PressModeButton(ModeButton(options.mode));
  timedTaps.emplace(options.tapAt, options.tapEvery);
  timedFrames = options.frames;
}

void FrontEnd::StepOnce() {
  const double t0 = NowSeconds();
  blend.BeforeStep(session.ShownEngine());
  session.Step();
  if (bestToKeep >= 0) {
    // The step that ended the run has been recorded: the replay holds it whole.
    keeper.KeepDailyBest(std::exchange(bestToKeep, -1), session.DailyRunReplay());
  }
  NoteBreaks();
  if (session.HasGame() && !session.Replaying()) {
    const int mode = static_cast<int>(session.PlayerRun().gameMode);
    if (session.Player().score.Current() > 0) keeper.Scored(mode);
  }
  if (session.HasGame()) {
    timers.Update(session.GetRunner().engine(), *painter);
    // A restarted scene has a live cube again: the last death is over.
    const GameObject* cube = session.GetRunner().engine().FindWithTag(Tags::Player);
    const PlayerController* pc = cube ? cube->GetComponent<PlayerController>() : nullptr;
    if (death->Showing() && pc && !pc->IsDie()) death->Clear();
  }
  if (session.Watched()) timers.Update(session.ShownEngine(), *painter);  // the watched run's power-ups
  const Engine& shown = session.ShownEngine();
  // A runner's build steps once before it is shown; only a reload in the same engine is unsettled.
  if (&shown != loadSeenIn || shown.SceneLoads() != loadSeen) {
    unsettledFrame = &shown == loadSeenIn ? shown.FrameCount() : -1;
    loadSeenIn = &shown;
    loadSeen = shown.SceneLoads();
  }
  stats.NoteStep(NowSeconds() - t0);
}

bool FrontEnd::SceneUnsettled() const {
  const Engine& shown = session.ShownEngine();
  return &shown == loadSeenIn && shown.SceneLoads() == loadSeen && shown.FrameCount() == unsettledFrame;
}

bool FrontEnd::DrawDue(double now, double lastDraw, int stepped) const {
  if (Still()) return false;
  return blend.On() ? now - lastDraw >= 0.95 / DrawRate() : stepped > 0;
}

// --- screens

void FrontEnd::SyncScreen() {
  UiContext ui = Context();
  screens.Show(session.Showing(), ui);
  // The title and game-over screens have their own tune; in play the run's music takes over.
  const bool menuTune = screens.Active() != ScreenId::InGame;
  if (menuTune != menuTuneOn) audio.SetMenuMusic(menuTuneOn = menuTune);
}

UiContext FrontEnd::Context() {
  const float u = stage.uiScale;
  // A watched run's screens show its own score and power-ups, from its own services.
  WatchedRun* watched = session.Watched();
  return UiContext{*canvas, *this, watched ? watched->GetServices() : session.Player(),
                   watched ? watched->Run() : session.PlayerRun(), session.Menu(), *painter, timers,
                   stage.PointsWide(), stage.PointsHigh(), static_cast<float>(uiTime), DeathCauseWords(death->Cause()),
                   &session.ShownEngine(), RectF{stage.band.x / u, stage.band.y / u, stage.band.w / u, stage.band.h / u},
                   stage};
}

void FrontEnd::SetStage(const Stage& s) {
  stage = s;
  if (canvas) canvas->SetPicture(stage.width, stage.height);
}

std::optional<Pt> FrontEnd::ButtonCentre(std::string_view name) const {
  const Button* b = screens.FindButton(name);
  if (!b) return std::nullopt;
  return b->Centre() * stage.uiScale;
}

const Button* FrontEnd::ControlAt(Pt logical) const {
  const Pt p = logical * (1 / stage.uiScale);
  for (const NamedBox& c : ControlBoxes())
    if (const Button* b = screens.FindButton(c.name); b && b->Hit(p)) return b;
  return nullptr;
}

std::vector<FrontEnd::NamedBox> FrontEnd::ControlBoxes() const {
  std::vector<NamedBox> out;
  const float u = stage.uiScale;
  auto add = [&](const Button* b) {
    if (b && b->shown) out.push_back({b->name, {b->rect.x * u, b->rect.y * u, b->rect.w * u, b->rect.h * u}});
  };
  const Button* controls[64];  // the name entry's keys among them
  const std::size_t n = screens.Controls(controls, std::size(controls));
  for (std::size_t i = 0; i < n; ++i) add(controls[i]);
  if (!screens.Paused()) add(screens.FindButton("PauseBtn"));  // in play the pad walks nothing, yet it is a control
  return out;
}

std::string FrontEnd::LayoutJson() const {
  std::string j;
  char part[160];
  std::snprintf(part, sizeof part, "{\"picture\":[%.2f,%.2f],\"band\":[%.2f,%.2f,%.2f,%.2f],\"cssPerLogical\":%.5f,\"controls\":[",
                stage.width, stage.height, stage.band.x, stage.band.y, stage.band.w, stage.band.h, stage.cssPerLogical);
  j += part;
  bool first = true;
  for (const NamedBox& c : ControlBoxes()) {
    std::snprintf(part, sizeof part, "%s{\"name\":\"%.*s\",\"box\":[%.2f,%.2f,%.2f,%.2f]}", first ? "" : ",",
                  static_cast<int>(c.name.size()), c.name.data(), c.box.x, c.box.y, c.box.w, c.box.h);
    j += part;
    first = false;
  }
  if (demoWindow)
    std::snprintf(part, sizeof part, "],\"demo\":[%.2f,%.2f,%.2f,%.2f]", demoWindow->x, demoWindow->y, demoWindow->w, demoWindow->h);
  else
    std::snprintf(part, sizeof part, "],\"demo\":null");
  j += part;
  j += ",\"texts\":[";
  first = true;
  for (const RectF& t : canvas->TextBoxes()) {
    std::snprintf(part, sizeof part, "%s[%.2f,%.2f,%.2f,%.2f]", first ? "" : ",", t.x, t.y, t.w, t.h);
    j += part;
    first = false;
  }
  return j + "]}";
}

// --- the screens' answers

namespace {
template <class... Ways>
struct Overloaded : Ways... {
  using Ways::operator()...;
};
template <class... Ways>
Overloaded(Ways...) -> Overloaded<Ways...>;  // clang before 17 deduces no aggregate's arguments
}  // namespace

void FrontEnd::Act(const Answer& answer) {
  std::visit(Overloaded{
                 [](std::monostate) {},
                 [&](Choice::Mode c) { session.PressModeButton(ModeButton(c.mode)); },
                 [&](Choice::Restart) { session.Restart(); },
                 [&](Choice::Home) { GoHome(); },
                 [&](Choice::Dash c) { session.Dash(c.from); },
                 [&](Choice::Pause) { Pause(); },
                 [&](Choice::Resume) { Resume(); },
                 [&](Choice::Character c) { keeper.Pick(c.index); },
                 [&](Choice::Unlock c) { Unlock(c.index); },
                 [&](Choice::Gift c) { keeper.TakeGift(c.gift); },
                 [&](Choice::Daily c) { SetDaily(c.on); },
                 [&](Choice::Volume c) { SetVolume(c.channel, c.percent); },
                 [&](Choice::DrawCap c) { SetDrawCap(c.fps); },
                 [&](Choice::Mute c) { SetMuted(c.on); },
                 [&](Choice::FullScreen) {
                   if (toggleFullScreen) toggleFullScreen();
                 },
                 [&](Choice::Vibrate c) { keeper.SetVibrates(c.on); },
                 [&](Choice::Calm c) { SetReducedMotion(c.on); },
                 [&](Choice::Submit) { SubmitRun(); },
                 [&](Choice::Boards) { OpenBoards(); },
                 [&](const Choice::Name& c) {
                   SetPlayerName(c.View());
                   screens.CloseOverlay();
                   SubmitRun();
                 },
                 [&](Choice::Back) { screens.CloseOverlay(); },
                 [&](Choice::Ghosts c) { keeper.SetGhosts(c.on); },
                 [&](Choice::WatchDaily c) { WatchDailyBest(c.mode); },
                 [&](Choice::WatchBoard c) { WatchBoardRun(c.mode, c.daily); },
             },
             answer);
}

void FrontEnd::Pause() {
  if (screens.Paused()) return;
  audio.SetPaused(true);
  UiContext ui = Context();
  screens.Pause(ui);
}

void FrontEnd::Resume() {
  if (!screens.Paused()) return;
  screens.Resume();
  resumedNow = true;
  pacer.Reset();
  audio.SetPaused(false);
}

double FrontEnd::DrawRate() const { return drawCap > 0 ? std::min<double>(drawCap, 1000) : displayRate; }

void FrontEnd::SetDrawCap(int fps) {
  drawCap = fps < 0 ? 0 : fps;
  // Blending needs at least a few frames drawn between two steps to pay for itself.
  blend.SetOn(DrawRate() > 1.0 / pacer.Step() + 0.5);
}

void FrontEnd::SetFrozen(bool f) {
  frozen = f;
  audio.SetPaused(f);
}

void FrontEnd::GoHome() {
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

void FrontEnd::Unlock(int index) {
  if (!keeper.Buy(index)) return;
  // The moment is heard over the menu's tune; the start screen shows it.
  session.Player().sound.PlaySound(SoundId::Unlock, SoundOptions{.special = true, .autoScaleVolume = false});
}

void FrontEnd::SetVolume(AudioChannel channel, int percent) {
  keeper.SetVolume(channel, percent);
  audio.SetVolumes(keeper.Volume(AudioChannel::Music), keeper.Volume(AudioChannel::Effects));
}

void FrontEnd::SetMuted(bool m) {
  keeper.SetMuted(m);
  audio.SetMuted(m);
}

void FrontEnd::SaveProgress() { keeper.Save(); }

void FrontEnd::OnGameStateChanged(GameState newState, GameState /*oldState*/) {
  if (!session.HasGame()) return;
  if (newState == GameState::Playing) {
    keeper.RunBegan();
    runSent = false;
    if (board) board->ForgetSubmission();
  }
  if (newState == GameState::GameOver) {
    const int mode = static_cast<int>(session.PlayerRun().gameMode);
    if (keeper.RunEnded(session.RunDay(), mode, session.Player().score.Current())) bestToKeep = mode;
  }
}

void FrontEnd::OnCharacterChanged() { SaveProgress(); }

// --- the board

void FrontEnd::StartBoard(const Platform& platform) {
  // --server sets the board, and it is kept with the progress; the page's board is its own origin.
  Progress::BoardPart& part = keeper.Board();
  if (!options.window.server.empty()) part.server = options.window.server;
  if (!platform.openBoard || (part.server.empty() && !platform.boardAtOrigin)) return;
  std::unique_ptr<HttpLink> link = platform.openBoard(part.server);
  if (!link) return;
  std::string where = part.server.empty() ? "THIS SITE" : part.server.substr(part.server.find("//") + 2);
  if (!where.empty() && where.back() == '/') where.pop_back();
  board = std::make_unique<BoardDesk>(std::move(link), std::move(where));
  session.RecordRunsForBoard();
}

bool FrontEnd::CanSubmit() const {
  if (!board || screens.Active() != ScreenId::GameOver || !session.HasBoardRun()) return false;
  const BoardDesk::Submission& last = board->LastSubmission();
  // A run refused for its name goes again under another.
  return !runSent || (last.state == BoardDesk::Sent::Refused && last.answer.nameTaken);
}

void FrontEnd::SubmitRun() {
  if (!CanSubmit()) return;
  if (keeper.Board().playerName.empty() || (runSent && board->LastSubmission().answer.nameTaken)) {
    UiContext ui = Context();
    screens.Open(ScreenSet::Overlay::Name, ui);  // the name first; its OK sends the run
    return;
  }
  board->Submit(session.BoardReplay(), keeper.Board());
  runSent = true;
  SaveProgress();  // kept waiting before it is sent, so no network only delays it
}

void FrontEnd::SetPlayerName(std::string_view name) {
  if (!board || !PlayerNameFault(name).empty()) return;
  keeper.Board().playerName = std::string(name);
  if (board->LastSubmission().answer.nameTaken) {
    board->ForgetSubmission();
    runSent = false;
  }
  SaveProgress();
}

void FrontEnd::OpenBoards() {
  if (!board) return;
  board->AskBoards(WallClock::Today());
  UiContext ui = Context();
  screens.Open(ScreenSet::Overlay::Boards, ui);
}

int64_t FrontEnd::Today() const { return WallClock::Today(); }

// --- ghosts and WATCH

bool FrontEnd::CanWatchDailyBest(int mode) const {
  const std::optional<int64_t> day = session.Daily();
  return day && !session.Replaying() && ghosts && ghosts->OwnBest(mode, DailySeed(*day));
}

void FrontEnd::WatchDailyBest(int mode) {
  const std::optional<int64_t> day = session.Daily();
  const std::string* replay = day && ghosts ? ghosts->OwnBest(mode, DailySeed(*day)) : nullptr;
  if (replay) Watch(*replay);
}

bool FrontEnd::Watch(std::string_view replay) {
  std::string why;
  if (!session.Watch(replay, session.Player().characters.CurrentIndex(), why)) {
    if (!why.empty()) Say("CANNOT WATCH: " + why);
    return false;
  }
  death->Clear();
  pacer = FramePacer(session.FrameTime());
  SetDrawCap(drawCap);
  SyncScreen();
  return true;
}

void FrontEnd::EndWatch() {
  if (!session.Watched()) return;
  session.EndWatch();
  pacer = FramePacer(session.FrameTime());
  SetDrawCap(drawCap);
  SyncScreen();
  if (std::exchange(watchFromBoards, false)) OpenBoards();
}

void FrontEnd::SetDaily(bool on) {
  session.SetDaily(on);
  if (on && board) board->AskBoards(WallClock::Today());  // the day's bests on the board, for their ghosts
}

bool FrontEnd::CanWatchBoardRun(int mode, bool daily) const {
  if (!board || mode < 0 || mode >= DailyGhosts::kModes) return false;
  const BoardDesk::Table& table = board->GetTable(mode, daily);
  return table.state == BoardDesk::Asked::Shown && !table.board.rows.empty();
}

void FrontEnd::WatchBoardRun(int mode, bool daily) {
  if (!CanWatchBoardRun(mode, daily) || boardWatchAsk) return;
  boardWatchAsk = board->AskReplay(board->GetTable(mode, daily).board.rows.front().id);
  Say("ASKING THE BOARD FOR THE RUN...");
}

// The day's best run of each mode on the board, once its daily board has come: its replay is asked for
// once, and is that mode's ghost when it comes.
void FrontEnd::AskBoardGhosts() {
  const std::optional<int64_t> day = session.Daily();
  if (!keeper.Ghosts() || !day || *day != WallClock::Today()) return;
  for (int m = 0; m < DailyGhosts::kModes; ++m) {
    const BoardDesk::Table& table = board->GetTable(m, true);
    if (table.state != BoardDesk::Asked::Shown || table.board.rows.empty()) continue;
    if (table.board.day && *table.board.day != *day) continue;
    const auto i = static_cast<std::size_t>(m);
    const int64_t run = table.board.rows.front().id;
    if (run == boardGhostRun[i]) continue;
    boardGhostRun[i] = run;  // asked once: a run that does not come is no ghost
    boardGhostAsk[i] = board->AskReplay(run);
    boardGhostSeed[i] = DailySeed(*day);
  }
}

void FrontEnd::TakeBoardReplays() {
  HttpReply answer;
  while (board->TakeReplay(answer)) {
    if (answer.id == boardWatchAsk) {
      boardWatchAsk = 0;
      if (answer.status != 200) {
        Say(answer.status == 0 ? "CANNOT WATCH: NO NETWORK" : "CANNOT WATCH: THE BOARD DID NOT SEND THE RUN");
      } else if (screens.Over() == ScreenSet::Overlay::Boards) {
        notice.clear();
        watchFromBoards = Watch(answer.body);
      }
      continue;
    }
    for (int m = 0; m < DailyGhosts::kModes; ++m) {
      const auto i = static_cast<std::size_t>(m);
      if (answer.id != boardGhostAsk[i]) continue;
      boardGhostAsk[i] = 0;
      if (answer.status == 200) ghosts->SetBoardBest(m, boardGhostSeed[i], std::move(answer.body));
    }
  }
}

void FrontEnd::Say(std::string line) {
  notice = std::move(line);
  noticeUntil = uiTime + 4;
}

void FrontEnd::SetReducedMotion(bool on) {
  keeper.SetReducedMotion(on);
  death->SetCalm(on);
}

void FrontEnd::Buzz(int ms) const {
  if (vibrate && keeper.Vibrates()) vibrate(ms);
}

// A sheet broken or a boss beaten in the player's run since the last step buzzes. The counts are the
// game controller's, which a new run may replace or start again from 0: only a rise on the same one counts.
void FrontEnd::NoteBreaks() {
  const GameManager* manager =
      session.HasGame() && !session.Demo() ? GameManager::In(session.GetRunner().engine()) : nullptr;
  const int breaks = manager ? manager->sheetsBroken + manager->bossesKilled : 0;
  if (manager && manager == breaksOf && breaks > breaksSeen) Buzz(kBreakBuzzMs);
  breaksOf = manager;
  breaksSeen = breaks;
}

void FrontEnd::OnPlayerDied() {
  if (!session.HasGame()) return;  // the demo's cube: no show over the start screen
  death->OnDeath(session.GetRunner().engine(), session.PlayerRun().gameMode, static_cast<float>(uiTime));
  Buzz(kDeathBuzzMs);
  // A thud under the game's own game-over tune, so the hit is heard where it happens.
  if (soundOn) audio.PlaySound(SoundId::Collide, SoundOptions{.special = true, .autoScaleVolume = false});
}

// --- drawing

View FrontEnd::SceneView() const {
  const Engine& shown = session.ShownEngine();
  View view = View::Of(shown, stage);
  if (const Camera* cam = shown.MainCamera()) {
    Vector3 c = painter->PositionOf(cam->gameObject());
    // The game shakes its camera while the cube is dead; calmed, the picture stays where it rested.
    const CameraController* controller = cam->gameObject().GetComponent<CameraController>();
    if (keeper.ReducedMotion() && controller && controller->playerController && controller->playerController->IsDie())
      c = controller->originalPos;
    view.centreX = c.x;
    view.centreY = c.y;
  }
  const Pt shake = death->Shake(static_cast<float>(uiTime));
  view.centreX -= shake.x / view.pixelsPerUnit;
  view.centreY += shake.y / view.pixelsPerUnit;
  return view;
}

void FrontEnd::DrawContents() {
  Canvas& target = *canvas;
  const Engine& shown = session.ShownEngine();
  blend.SetShare(blend.On() && !Still() ? static_cast<float>(pacer.Share()) : 1.0f);
  View view = SceneView();
  const float now = static_cast<float>(uiTime);
  UiContext ui = Context();
  // The demo plays small, in the room the start screen leaves it; where there is none it is not drawn.
  const StartScreen::DemoRoom demo = screens.DemoRoom(ui);
  demoWindow.reset();
  if (demo.window) {
    const float u = stage.uiScale, s = demo.window->h * u / view.height;
    view.pixelsPerUnit *= s;
    view.width *= s;
    view.height *= s;
    view.left = demo.window->x * u;
    view.top = demo.window->y * u;
    demoWindow = RectF{view.left, view.top, view.width, view.height};
  }
  if (demo.behind && !demo.window)
    target.Clear(Palette::kInk);  // the backdrop covers it all
  else
    painter->Draw(target, shown, view, now);
  DrawGhost(target, view);
  if (session.HasGame()) death->DrawOverScene(target, shown, view, *painter, now);
  target.ClearTextBoxes();  // a report's texts are this frame's
  target.SetPointScale(stage.uiScale);
  screens.Draw(ui);
  DrawWatchAndNotice(target);
  target.SetPointScale(1);
  death->DrawFlash(target, stage.width, stage.height, now);
}

// The ghost of a daily run, beside the player's cube and as large as it, where the ghost's run stood
// after as many steps.
void FrontEnd::DrawGhost(Canvas& target, const View& view) {
  ghostDrawn.reset();
  if (!keeper.Ghosts() || !session.HasGame() || !session.RunDay() || session.Replaying()) return;
  Runner& runner = session.GetRunner();
  const GhostPath* path = ghosts->Path(static_cast<int>(session.PlayerRun().gameMode), session.RunSeed());
  if (!path) return;
  const GameObject* cube = runner.engine().FindWithTag(Tags::Player);
  const SpriteRenderer* sprite = cube ? cube->GetComponent<SpriteRenderer>() : nullptr;
  const Look* look = sprite ? painter->LookOf(*sprite) : nullptr;
  if (!look) return;
  const Vector2 scale = DrawnScale(*cube, *look);
  ghostDrawn = GhostBox(*path, runner.FramesStepped(), blend.On() ? blend.Share() : 1, view,
                        Vector2{look->size.x * scale.x, look->size.y * scale.y}, look->pivot);
  if (ghostDrawn) PaintGhost(target, *ghostDrawn);
}

// In points, over the screens: WATCHING along the bottom while a run is watched (with its score once it
// is over), and the notice of the moment.
void FrontEnd::DrawWatchAndNotice(Canvas& target) {
  const float w = stage.PointsWide(), h = stage.PointsHigh();
  const float room = w - 40;
  auto line = [&](const std::string& text, float y, Rgba ink) {
    const float px = BitmapFont::FittingPixel(text, room, {3, 2});
    const float tw = BitmapFont::Width(text, px), th = BitmapFont::Height(px);
    target.Rect(w * 0.5f - tw * 0.5f - 12, y - 8, tw + 24, th + 16, Palette::WithAlpha(Palette::kInk, 200));
    BitmapFont::DrawCentred(target, text, w * 0.5f, y, px, ink);
  };
  if (const WatchedRun* watched = session.Watched()) {
    char text[96];
    const char* back = touchInput ? "TAP TO GO BACK" : "TAP OR ESC TO GO BACK";
    if (watched->WentAnotherWay())
      std::snprintf(text, sizeof text, "THE RUN GOES ANOTHER WAY HERE - %s", back);
    else if (watched->Over())
      std::snprintf(text, sizeof text, "WATCHED - SCORE %lld - %s", static_cast<long long>(watched->Score()), back);
    else
      std::snprintf(text, sizeof text, "WATCHING - %s", back);
    line(text, h - 48, watched->Over() ? Palette::kYellow : Palette::kWhite);
  }
  if (!notice.empty() && uiTime < noticeUntil) line(notice, h * 0.5f + 120, Palette::kYellow);
}

}  // namespace Pellmora
