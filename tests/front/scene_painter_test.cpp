// What the scene painter draws from the game's own scene file.
#include "app/front/scene_painter.h"

#include <gtest/gtest.h>

#include "app/run/game_scene.h"
#include "app/run/runner.h"
#include "gameplay/flow/game_manager.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"

namespace Pellmora {
namespace {

// The magnet's ring shows the reach its suction pulls from: 5 units across in the endless course,
// 16 in modes 1 and 2, whatever the look's own size.
TEST(ScenePainter, TheMagnetsRingIsDrawnAsWideAsItsSuction) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ScenePainter painter(*load.scene);
  const struct {
    int mode;
    float across;
  } cases[] = {{0, 5}, {1, 16}, {2, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    GameManager::ResetProgramState();
    Runner r(*load.scene);
    r.Build(1);
    r.PressButton(ModeButton(c.mode));
    r.Step();
    GameObject* area = ObjectPool::Instance()->Take("SuctionArea");
    ASSERT_NE(area, nullptr);
    const auto* circle = area->GetComponent<CircleCollider>();
    ASSERT_NE(circle, nullptr);
    EXPECT_FLOAT_EQ(2 * circle->WorldRadius(), c.across);
    const Look* look = painter.LookOf(*area, *area->GetComponent<SpriteRenderer>());
    ASSERT_NE(look, nullptr);
    const Vector2 scale = DrawnScale(*area, *look);
    EXPECT_FLOAT_EQ(look->size.x * scale.x, c.across);
    EXPECT_FLOAT_EQ(look->size.y * scale.y, c.across);
  }
}

}  // namespace
}  // namespace Pellmora
