#include "server/run_check.h"

#include <cstdio>

#include "app/run/game_scene.h"
#include "app/run/runner.h"
#include "app/tools/replay.h"
#include "app/tools/replay_driver.h"
#include "gameplay/flow/game_manager.h"

namespace Pellmora {

namespace {

std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g s", static_cast<double>(s));
  return text;
}

MenuAction StartOf(int mode) { return static_cast<MenuAction>(static_cast<int>(MenuAction::StartMode0) + mode); }

// The frame time the game steps at with this scene: a runner's, read as it builds.
float FixedStep(const SceneFile& scene) {
  Runner probe(scene);
  probe.Build(1);
  return probe.FrameTime();
}

// Everything that can be told from the file alone, before a frame is played.
std::string FileFault(ReplayReader& replay, uint64_t sceneChecksum, float step) {
  const ReplayHeader& h = replay.Header();
  if (h.version != kReplayVersion)
    return "replay format version " + std::to_string(h.version) + ": the board takes version " +
           std::to_string(kReplayVersion) + " only, whose hashes hold the mode";
  if (h.sceneChecksum != sceneChecksum)
    return "recorded with another scene file (checksum " + HashText(h.sceneChecksum) + ", the server plays " +
           HashText(sceneChecksum) + ")";
  if (h.stockCap != -1) return "recorded with the pool stocks cut to " + std::to_string(h.stockCap);
  if (replay.TotalFrames() == 0) return "the replay holds no frames";
  if (replay.TotalFrames() > kMaxRecordFrames)
    return "the replay holds " + std::to_string(replay.TotalFrames()) + " frames, past the recorder's " +
           std::to_string(kMaxRecordFrames);
  const uint32_t interval = ReplayHeader{}.hashInterval;
  if (h.hashInterval != interval)
    return "a state hash every " + std::to_string(h.hashInterval) + " frames, not the recorder's " +
           std::to_string(interval);
  // Every hash the recorder stores: after frame 1 and every interval's frame.
  const uint32_t due = replay.TotalFrames() / interval + (interval > 1 ? 1 : 0);
  std::size_t dueSeen = 0;
  for (const ReplayHash& hash : replay.Hashes())
    if (hash.frame == 1 || hash.frame % interval == 0) ++dueSeen;
  if (dueSeen != due || replay.Hashes().size() != due)
    return "the replay holds " + std::to_string(replay.Hashes().size()) + " state hashes where the recorder stores " +
           std::to_string(due);
  if (h.buildDt != step) return "the build step is " + Seconds(h.buildDt) + ", not the fixed step " + Seconds(step);
  ReplayFrame f;
  while (replay.Next(f)) {
    const uint32_t at = replay.FramesRead();
    if (f.dt != step)
      return "frame " + std::to_string(at) + " lasts " + Seconds(f.dt) + ", not the fixed step " + Seconds(step);
    if (at == 1 && f.menu != StartOf(h.mode))
      return "the first frame does not start mode " + std::to_string(h.mode) + " (it holds \"" +
             MenuActionName(f.menu) + "\")";
    if (at > 1 && f.menu != MenuAction::None && f.menu != MenuAction::End)
      return "more than one game: frame " + std::to_string(at) + " holds \"" + MenuActionName(f.menu) + "\"";
  }
  replay.Rewind();
  return {};
}

}  // namespace

RunVerdict CheckRun(std::string_view replayBytes, const std::string& scenePath) {
  SceneLoad load = LoadGameScene(scenePath);
  ReadError error;
  const std::optional<uint64_t> sceneChecksum = FileChecksum(scenePath, error);
  if (!load.scene || !sceneChecksum)
    return RunVerdict::Refused("the server cannot read its scene file: " + (load.scene ? error.Message() : load.error));
  std::optional<ReplayReader> replay = ReplayReader::Parse(replayBytes, error);
  if (!replay) return RunVerdict::Refused("not a good replay file: " + error.Message());
  if (std::string fault = FileFault(*replay, *sceneChecksum, FixedStep(*load.scene)); !fault.empty())
    return RunVerdict::Refused(std::move(fault));

  const ReplayHeader header = replay->Header();
  Runner runner(*load.scene);
  ReplayPlayer player(std::move(*replay), runner);
  while (player.StepOne()) {
  }
  if (player.WentAnotherWay()) {
    const ReplayHash& want = *player.Reader().FirstMismatch();
    return RunVerdict::Refused("the replay went another way here: its state first differs at frame " +
                               std::to_string(want.frame));
  }
  if (!player.Finished()) return RunVerdict::Refused("the replay stopped before its last frame");
  const int played = static_cast<int>(RunState::Of(runner.engine()).gameMode);
  if (played != header.mode)
    return RunVerdict::Refused("the run played mode " + std::to_string(played) + ", not its header's " +
                               std::to_string(header.mode));
  RunVerdict v;
  v.accepted = true;
  v.mode = played;
  v.seed = header.seed;
  v.frames = player.FramesPlayed();
  v.score = runner.Summary().score;
  v.reason = "played again: " + std::to_string(v.frames) + " frames, " +
             std::to_string(player.Reader().HashesChecked()) + " state hashes alike";
  return v;
}

}  // namespace Pellmora
