// A replay's frame keeps the mouse and the space key apart; to the cube either, or both, is one tap.
#include <gtest/gtest.h>

#include "app/run/runner.h"
#include "app/tools/replay_driver.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/player/player_controller.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora {
namespace {

TEST(ReplayFrameTap, TheMouseTheSpaceKeyOrBothBeginOneDash) {
  const SceneFile* scene = Testing::GameSceneFile();
  ASSERT_NE(scene, nullptr);
  const struct {
    const char* name;
    uint8_t buttons;
    bool dashes;
  } cases[] = {{"mouse", ReplayFrame::kMouse, true},
               {"space", ReplayFrame::kSpace, true},
               {"both", ReplayFrame::kMouse | ReplayFrame::kSpace, true},
               {"neither", 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Runner runner(*scene);
    runner.Build(1);
    runner.PressButton(ModeButton(1));
    for (int i = 0; i < 45; ++i) runner.Step();  // the cooldown from the start is over
    const GameObject* cube = runner.engine().FindWithTag(Tags::Player);
    ASSERT_NE(cube, nullptr);
    const PlayerController* player = cube->GetComponent<PlayerController>();
    ASSERT_FALSE(player->IsDash);
    ApplyReplayFrame(runner, ReplayFrame{runner.FrameTime(), c.buttons, MenuAction::None});
    runner.Step();
    EXPECT_EQ(player->IsDash, c.dashes);
    if (c.dashes) {
      EXPECT_EQ(player->timeTap, 0.0f) << "begun this frame";
    }
  }
}

}  // namespace
}  // namespace Pellmora
