// The game's scene file: it loads, its objects come in the order the game relies on, and its sizes fit
// the game's constants and the view in every mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/run/menu_layer.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/object_pool.h"
#include "scene/scene_builder.h"
#include "tests/app/game_scene_support.h"
#include "tests/support/mini_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

class GameScene : public ::testing::Test {
 protected:
  void SetUp() override {
    scene = GameSceneFile();
    ASSERT_NE(scene, nullptr);
    LoadScene(engine, *scene);
    engine.Step(1.0f / 30);
  }
  PlayerController& Cube() const { return *engine.FindWithTag("Player")->GetComponent<PlayerController>(); }
  // Scene objects only: the pooled ones wait under the pool.
  std::vector<std::string> SceneObjectNames() const {
    std::vector<std::string> names;
    for (const auto& o : engine.Objects())
      if (!ObjectPool::In(engine)->IsPoolType(o->name) && !o->parent()) names.push_back(o->name);
    return names;
  }
  Engine engine;  // with a fresh set of services of its own
  const SceneFile* scene = nullptr;
};

TEST_F(GameScene, ObjectsComeInTheOrderTheGameReliesOn) {
  std::vector<std::string> names = SceneObjectNames();
  auto at = [&](const char* n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
  const char* order[] = {"Main Camera", "Boundary", "Player", "ObjectPool", "CoinWallet", "GameManager", "MenuLayer"};
  for (std::size_t i = 0; i + 1 < std::size(order); ++i) EXPECT_LT(at(order[i]), at(order[i + 1])) << order[i];
  EXPECT_EQ(names.back(), "MenuLayer") << "the menu layer is created last";
  EXPECT_EQ(engine.MainCamera(), engine.FindByName("Main Camera")->GetComponent<Camera>());
}

TEST_F(GameScene, TheCubeIsWiredUp) {
  GameObject* cube = engine.FindWithTag("Player");
  ASSERT_NE(cube, nullptr);
  EXPECT_NE(cube->GetComponent<BoxCollider>(), nullptr);
  ASSERT_NE(cube->GetComponent<SpriteRenderer>(), nullptr);
  EXPECT_NE(cube->GetComponent<TrailRenderer>(), nullptr);
  ASSERT_NE(cube->GetComponent<Animator>(), nullptr);
  EXPECT_EQ(cube->GetComponent<Animator>()->Character(), 1);
  EXPECT_EQ(cube->GetComponent<SpriteRenderer>()->animator, cube->GetComponent<Animator>())
      << "the sprite shows the character its animator plays";
  EXPECT_EQ(GameManager::In(engine)->playerController, &Cube());
  EXPECT_EQ(Services::Of(engine).wallet.parkingObject, engine.FindByName("CoinWallet"));
  ASSERT_GE(Services::Of(engine).characters.Characters().size(), 3u);
  for (const Character& c : Services::Of(engine).characters.Characters()) EXPECT_NE(scene->FindLook(c.look), nullptr);
}

// The course and the drops hand out the pool's types tagged "PowerUp" in the stock's order: a new kind
// joins by its template and stock line alone, and the order, which every seeded run draws from, holds.
TEST_F(GameScene, ThePowerUpsHandedOutAreThePoolsTypesTaggedPowerUpInStockOrder) {
  EXPECT_EQ(GameManager::In(engine)->powerUpTypes,
            (std::vector<std::string>{"SuperPower", "SlowPower", "GlassesPower", "MagnetPower", "CoinPower"}));
}

TEST_F(GameScene, AStoneColumnReachesFourUnitsAboveItsOrigin) {
  GameObject* column = ObjectPool::In(engine)->Take("StoneColumn");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->tag, "Obstacle");
  column->transform.SetPosition({0, 0, 0});
  Aabb b = column->GetComponent<BoxCollider>()->Bounds();
  EXPECT_FLOAT_EQ(b.minY, 0);
  EXPECT_FLOAT_EQ(b.maxY, 4);
  // Drawn where it collides.
  const Look* look = scene->LookAt(column->GetComponent<SpriteRenderer>()->look);
  ASSERT_NE(look, nullptr);
  EXPECT_FLOAT_EQ(look->size.y, 4);
  EXPECT_FLOAT_EQ(look->pivot.y, 0);
  EXPECT_FLOAT_EQ(look->size.x, b.maxX - b.minX);
}

TEST_F(GameScene, TheViewHoldsTheBounceTheStopPointAndTheWall) {
  const BoundaryController* border = BoundaryController::In(engine);
  ASSERT_NE(border, nullptr);
  float left = border->LeftEdge(), right = border->RightEdge(), top = border->TopEdge();
  float bottom = border->border[0].y;
  float half = Cube().gameObject().GetComponent<BoxCollider>()->size.y / 2;
  EXPECT_LT(bottom, PlayerController::posYBounce - half);
  EXPECT_GT(top, PlayerController::posYFall + half);
  EXPECT_LT(7.0f + half, right) << "the stop point of modes 1 and 2 lies inside the view";
  EXPECT_GT(left + 0.65f - half, left);

  // The wall stands at right edge + 0.2: its face shows inside the view, and a cube stopped at x = 7
  // reaches into it by a margin that no rounding can take away, so a dash that meets nothing dies there.
  GameObject* wall = ObjectPool::In(engine)->Take("StoneColumn");
  ASSERT_NE(wall, nullptr);
  wall->transform.SetPosition({right + 0.2f, 0, 0});
  Aabb b = wall->GetComponent<BoxCollider>()->Bounds();
  EXPECT_LT(b.minX, right);
  EXPECT_GE(7.0f + half - b.minX, 0.1f) << "the cube at its stop point overlaps the wall's face";

  // The tests' small scenes of modes 1 and 2 use this same view.
  EXPECT_FLOAT_EQ(engine.MainCamera()->transform().position().x, kGameViewX);

  // The sheets' slots (right edge - 3, - 2, - 1) and the boss's spawn (right edge - 1) lie on the way to
  // the stop point: a dash reaches a target in any of them before it reaches the wall.
  for (float slot : {right - 3, right - 2, right - 1}) EXPECT_LT(slot, 7.0f) << slot;
}

TEST_F(GameScene, TheWholeBounceStaysInView) {
  engine.FindByName("MenuLayer")->GetComponent<MenuLayer>()->PressButton("Mode2Btn");
  const BoundaryController* border = BoundaryController::In(engine);
  float half = Cube().gameObject().GetComponent<BoxCollider>()->size.y / 2;
  float low = 100, high = -100;
  for (int i = 0; i < 300; ++i) {
    engine.Step(1.0f / 30);
    float y = Cube().transform().position().y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  EXPECT_LE(low, PlayerController::posYBounce);
  EXPECT_GE(high, PlayerController::posYFall);
  EXPECT_GT(low - half, border->border[0].y) << "the cube's lowest point shows";
  EXPECT_LT(high + half, border->TopEdge()) << "the cube's highest point shows";
}

TEST_F(GameScene, AReloadMakesEveryObjectAnewAndKeepsTheControllersStatics) {
  std::size_t count = engine.Objects().size();
  RunState::Of(engine).gameMode = GameMode::Boss;
  RunState::Of(engine).mileStones = 12.5f;
  RunState::Of(engine).gameCount = 3;
  GameManager::In(engine)->quantity = 77;
  Cube().gameObject().name = "OldCube";
  engine.FindByName("MenuLayer")->name = "OldMenu";

  engine.LoadScene(engine.activeSceneName);
  engine.Step(1.0f / 30);
  EXPECT_EQ(engine.FindByName("OldCube"), nullptr);
  EXPECT_EQ(engine.FindByName("OldMenu"), nullptr);
  ASSERT_NE(GameManager::In(engine), nullptr);
  EXPECT_EQ(GameManager::In(engine)->quantity, 0) << "a new controller";
  EXPECT_EQ(GameManager::In(engine)->playerController, &Cube()) << "pointing at the new cube";
  EXPECT_EQ(engine.Objects().size(), count);
  EXPECT_EQ(ObjectPool::In(engine)->InStock("StoneColumn"), scene->Stock("StoneColumn"));
  EXPECT_EQ(RunState::Of(engine).gameMode, GameMode::Boss);
  EXPECT_EQ(RunState::Of(engine).mileStones, 12.5f);
  EXPECT_EQ(RunState::Of(engine).gameCount, 3);
}

}  // namespace
}  // namespace Pellmora::Testing
