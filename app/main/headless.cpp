/*
 * Plays a scene for a set number of frames without a window and prints one summary line, or hands
 * the whole run to the tool session when a tool flag is set.
 */
#include "app/main/headless.h"

#include <cstdio>

#include "app/run/game_scene.h"
#include "app/run/runner.h"
#include "app/tools/stop_signals.h"
#include "app/tools/tool_session.h"
#include "platform/files/standard_output.h"

namespace Pellmora {

int RunHeadless(const Options& options) {
  if (options.tools.Any()) return RunToolSession(options);  // the bot, replays, the trace, the soak
  SceneLoad load = LoadGameScene(options.scenePath);
  if (!load.scene) {
    std::fprintf(stderr, "pellmora: %s\n", load.error.c_str());
    return 2;
  }
  Runner runner(*load.scene);
  if (options.dt) runner.SetFrameTime(*options.dt);
  runner.RestartOnGameOver(options.restart);
  runner.Build(options.seed);
  runner.PressButton(ModeButton(options.mode));
  TapSchedule taps(options.tapAt, options.tapEvery);
  StopSignals stop;  // SIGTERM, SIGINT, SIGHUP: the summary of the frames played, then 128 + the signal
  // The signal is tested before each step, so a step under way finishes and the summary still
  // counts it.
  for (int64_t frame = 1; frame <= options.frames && !StopSignals::Caught(); ++frame) runner.Step(taps.TapsIn(frame));
  const int status = StopSignals::Caught() ? 128 + StopSignals::Caught() : 0;
  // A failed write gives 1 only if no signal was caught: after SIGINT (2) the status stays 130.
  if (!WriteStandardOutput(runner.Summary().Line() + "\n", "the summary line") && status == 0) return 1;
  return status;
}

}  // namespace Pellmora
