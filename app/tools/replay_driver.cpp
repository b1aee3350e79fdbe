/*
 * Feeds recorded or live frames to a runner and takes the state hashes that show whether two runs
 * went the same way. RunRecorder and ReplayPlayer share ReplayStateHash, and both read the wallet
 * right after the build as the base for coins; a difference in either would make a faithful replay
 * fail. ReplayPlayer builds the runner, then StepOne applies a frame, steps and compares, until
 * the frames run out or a hash differs.
 */
#include "app/tools/replay_driver.h"

#include <cstdio>

#include "app/run/menu_layer.h"
#include "app/run/runner.h"
#include "app/tools/state_hash.h"
#include "platform/services/services.h"

namespace Pellmora {

void ApplyReplayFrame(Runner& runner, const ReplayFrame& frame) {
  switch (frame.menu) {
    case MenuAction::StartMode0: runner.PressButton(ModeButton(0)); break;
    case MenuAction::StartMode1: runner.PressButton(ModeButton(1)); break;
    case MenuAction::StartMode2: runner.PressButton(ModeButton(2)); break;
    case MenuAction::Restart:
      if (MenuLayer* menu = runner.Menu()) menu->RestartAction();
      break;
    case MenuAction::End:
      if (MenuLayer* menu = runner.Menu()) menu->EndAction();
      break;
    case MenuAction::None:
    case MenuAction::Count: break;
  }
  // The mouse and the space key are kept apart in the file, and are one tap to the game.
  if (frame.buttons & (ReplayFrame::kMouse | ReplayFrame::kSpace)) runner.engine().input.Tap();
}

// Continues from the engine's hash instead of starting anew, so one value covers both state and
// mode. The mode is widened to 8 bytes before hashing; another width would change the result and
// fail the version 2 files already written.
uint64_t ReplayStateHash(const ReplayHeader& header, const Engine& engine, int64_t coinBase) {
  uint64_t hash = StateHash(engine, coinBase);
  if (header.version < 2) return hash;
  // The mode the run was started in is part of what makes it: a file whose mode is changed goes another way.
  const int64_t mode = header.mode;
  return Fnv1a64(&mode, sizeof mode, hash);
}

RunRecorder::RunRecorder(const ReplayHeader& h, const Engine& engine)
    : header(h), recorder(h), coinBase(Services::Of(engine).wallet.Total()) {}

void RunRecorder::Record(const ReplayFrame& frame) { recorder.AddFrame(frame); }

// The frame must have been given to Record first, since WantsHash refuses a count above the frames
// held. The state is hashed only when a hash is due.
void RunRecorder::AfterStep(const Engine& engine, uint32_t framesStepped) {
  if (recorder.WantsHash(framesStepped))
    recorder.StoreHash(framesStepped, ReplayStateHash(header, engine, coinBase));
}

ReplayPlayer::ReplayPlayer(ReplayReader r, Runner& run) : reader(std::move(r)), runner(run) {
  // Set before Build, because the step that builds the scene uses this frame time. The values come
  // from the member reader, as r has been moved from.
  runner.SetFrameTime(reader.Header().buildDt);
  runner.Build(reader.Header().seed);
  coinBase = runner.GetServices().wallet.Total();
}

// Returns true for the last good frame and false on the next call. A frame whose hash differs has
// already been stepped and counts in FramesPlayed.
bool ReplayPlayer::StepOne() {
  if (WentAnotherWay()) return false;
  ReplayFrame frame;
  if (!reader.Next(frame)) return false;
  ApplyReplayFrame(runner, frame);
  runner.SetFrameTime(frame.dt);
  runner.Step();
  return reader.CheckHash(reader.FramesRead(), ReplayStateHash(reader.Header(), runner.engine(), coinBase));
}

void ReplayPlayer::ReportMismatch(const std::string& replayPath) const {
  if (!reader.FirstMismatch()) return;
  const ReplayHash& want = *reader.FirstMismatch();
  // Hash frames rise, so the last one assigned is the nearest before the mismatch: with hashes at
  // 1, 60 and 120 and a mismatch at 120 it is 60, and the runs parted somewhere in frames 61 to
  // 120. It stays 0 when the very first hash differs.
  uint32_t lastMatch = 0;
  for (const ReplayHash& h : reader.Hashes())
    if (h.frame < want.frame) lastMatch = h.frame;
  std::fprintf(stderr,
               "pellmora: replay %s went another way: the state first differs at frame %u (hash %s, the file "
               "holds %s); it last matched at frame %u\n",
               replayPath.c_str(), want.frame, HashText(reader.ActualAtMismatch()).c_str(),
               HashText(want.hash).c_str(), lastMatch);
}

std::optional<ReplayReader> LoadReplayFor(const std::string& replayPath, const std::string& scenePath,
                                          uint64_t sceneChecksum) {
  ReadError error;
  std::optional<ReplayReader> replay = ReplayReader::Load(replayPath, error);
  if (!replay) {
    std::fprintf(stderr, "pellmora: %s\n", error.Message().c_str());
    return std::nullopt;
  }
  const uint64_t recorded = replay->Header().sceneChecksum;
  if (recorded != sceneChecksum) {
    std::fprintf(stderr, "pellmora: replay file %s was recorded with a scene file whose checksum is %s, but %s has %s\n",
                 replayPath.c_str(), HashText(recorded).c_str(), scenePath.c_str(), HashText(sceneChecksum).c_str());
    return std::nullopt;
  }
  return replay;
}

}  // namespace Pellmora
