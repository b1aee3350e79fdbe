#pragma once
// Records a run driven through a runner, and plays a replay through one: the one way that the headless
// tools and the window record and play runs, so that a run recorded in the window plays back headless,
// hash for hash. A recording starts right after Runner::Build(seed) on a new runner; before each step the
// driver records the frame it applies (its menu action, its buttons, its delta time).
#include <cstdint>
#include <optional>
#include <string>

#include "app/tools/replay.h"

namespace Pellmora {

class Engine;
class Runner;

// Applies a frame's menu action (through the menu layer) and presses its buttons; the caller then steps
// the runner by frame.dt.
void ApplyReplayFrame(Runner& runner, const ReplayFrame& frame);

// The state hash a replay of this header's version stores (see app/tools/replay.h).
uint64_t ReplayStateHash(const ReplayHeader& header, const Engine& engine, int64_t coinBase);

class RunRecorder {
 public:
  // Right after the runner's Build: the coins the run begins with are the hash's base.
  RunRecorder(const ReplayHeader& header, const Engine& engine);
  void Record(const ReplayFrame& frame);                        // the frame about to be stepped
  void AfterStep(const Engine& engine, uint32_t framesStepped);  // stores the state hash when it is due
  ReadError Save(const std::string& path) const { return recorder.Save(path); }
  std::string Encode() const { return recorder.Encode(); }  // the whole file in memory
  uint32_t Frames() const { return recorder.Frames(); }
  bool Full() const { return recorder.Full(); }

 private:
  ReplayHeader header;
  ReplayRecorder recorder;
  int64_t coinBase;
};

class ReplayPlayer {
 public:
  // Builds the runner with the replay's seed and build step; `runner` must be new.
  ReplayPlayer(ReplayReader reader, Runner& runner);
  // Plays one frame and checks its hash; false once the replay is over or has gone another way.
  bool StepOne();
  bool Finished() const { return reader.FramesRead() >= reader.TotalFrames(); }
  bool WentAnotherWay() const { return reader.FirstMismatch().has_value(); }
  // One line on standard error: the first frame whose hash differs and the last that matched.
  void ReportMismatch(const std::string& replayPath) const;
  const ReplayReader& Reader() const { return reader; }
  uint32_t FramesPlayed() const { return reader.FramesRead(); }

 private:
  ReplayReader reader;
  Runner& runner;
  int64_t coinBase = 0;
};

// Loads a replay to be played against the scene file at `scenePath`, whose checksum is `sceneChecksum`;
// nothing, after one line on standard error, for a bad file or one recorded with another scene file.
std::optional<ReplayReader> LoadReplayFor(const std::string& replayPath, const std::string& scenePath,
                                          uint64_t sceneChecksum);

}  // namespace Pellmora
