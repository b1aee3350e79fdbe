// Playing a replay back: the state is hashed only where the file holds a hash, and a replay changed at
// one frame is still caught at the first stored hash from that frame on, with the last that matched.
#include <gtest/gtest.h>

#include <string>

#include "app/run/runner.h"
#include "app/tools/bot.h"
#include "app/tools/replay.h"
#include "app/tools/replay_driver.h"
#include "platform/files/read_error.h"
#include "platform/services/services.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

constexpr uint32_t kFrames = 400;

// A bot run of the sheets, recorded as the headless tools record it: a hash after frame 1 and every 60.
std::string RecordedRun() {
  Runner runner(*GameSceneFile());
  ReplayHeader header;
  header.seed = 3;
  header.mode = 1;
  runner.Build(header.seed);
  header.buildDt = runner.FrameTime();
  const int64_t coinBase = runner.GetServices().wallet.Total();
  ReplayRecorder recorder(header);
  Bot bot;
  for (uint32_t frame = 1; frame <= kFrames; ++frame) {
    ReplayFrame f{runner.FrameTime(), 0, frame == 1 ? MenuAction::StartMode1 : MenuAction::None};
    f.buttons = bot.Decide(runner.engine(), f.dt);
    recorder.AddFrame(f);
    ApplyReplayFrame(runner, f);
    runner.Step();
    if (recorder.WantsHash(frame)) recorder.StoreHash(frame, ReplayStateHash(header, runner.engine(), coinBase));
  }
  return recorder.Encode();
}

// The same file with the frame `changed` a little longer: the state differs from that frame on.
std::string ChangedAt(const std::string& file, uint32_t changed) {
  ReadError error;
  auto reader = ReplayReader::Parse(file, error);
  EXPECT_TRUE(reader) << error.Message();
  ReplayRecorder edited(reader->Header());
  ReplayFrame f;
  for (uint32_t frame = 1; reader->Next(f); ++frame) {
    if (frame == changed) f.dt *= 1.5f;
    edited.AddFrame(f);
  }
  for (const ReplayHash& h : reader->Hashes()) edited.StoreHash(h.frame, h.hash);
  return edited.Encode();
}

struct Played {
  bool finished = false;
  uint32_t firstDiffers = 0;  // 0 when every hash matched
  uint32_t hashesChecked = 0;
  uint32_t statesHashed = 0;
  std::string report;
};

Played Play(const std::string& file) {
  ReadError error;
  auto reader = ReplayReader::Parse(file, error);
  EXPECT_TRUE(reader) << error.Message();
  Runner runner(*GameSceneFile());
  ReplayPlayer player(std::move(*reader), runner);
  while (player.StepOne()) {
  }
  Played p;
  p.finished = player.Finished();
  if (player.WentAnotherWay()) p.firstDiffers = player.Reader().FirstMismatch()->frame;
  p.hashesChecked = player.Reader().HashesChecked();
  p.statesHashed = player.StatesHashed();
  testing::internal::CaptureStderr();
  player.ReportMismatch("run.replay");
  p.report = testing::internal::GetCapturedStderr();
  return p;
}

TEST(ReplayPlayer, HashesTheStateOnlyWhereTheFileHoldsAHash) {
  if (!GameSceneFile()) return;
  const Played p = Play(RecordedRun());
  EXPECT_TRUE(p.finished);
  EXPECT_EQ(p.firstDiffers, 0u);
  EXPECT_EQ(p.hashesChecked, 1 + kFrames / 60);  // frame 1, then every 60
  EXPECT_EQ(p.statesHashed, p.hashesChecked);
  EXPECT_EQ(p.report, "");
}

TEST(ReplayPlayer, AReplayChangedAtOneFrameNamesTheFirstStoredHashFromThatFrameOn) {
  if (!GameSceneFile()) return;
  const std::string recorded = RecordedRun();
  struct Case {
    uint32_t changed, firstDiffers, lastMatched;
  } cases[] = {
      {1, 1, 0},        // the first frame: its hash is the first stored
      {2, 60, 1},       // right after a stored hash
      {120, 120, 60},   // on a stored hash's own frame
      {121, 180, 120},  // right after one
      {359, 360, 300},  // right before one
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("changed at frame " + std::to_string(c.changed));
    const Played p = Play(ChangedAt(recorded, c.changed));
    EXPECT_EQ(p.firstDiffers, c.firstDiffers);
    EXPECT_NE(p.report.find("first differs at frame " + std::to_string(c.firstDiffers) + " "), std::string::npos)
        << p.report;
    EXPECT_NE(p.report.find("last matched at frame " + std::to_string(c.lastMatched) + "\n"), std::string::npos)
        << p.report;
    // It stops at the first that differs, having hashed the state once per stored hash up to there.
    EXPECT_EQ(p.statesHashed, p.hashesChecked);
  }
}

}  // namespace
}  // namespace Pellmora::Testing
