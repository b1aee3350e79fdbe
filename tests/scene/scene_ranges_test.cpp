// Every number the scene file sets has its range, declared once beside its field: the game's own scene
// with one value out of range is refused whole, naming the field and the range. These are the values
// that once overflowed, hung the boss's death or took minutes to build.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include "app/run/game_scene.h"
#include "scene/scene_text.h"

namespace Pellmora::Testing {
namespace {

std::string GameSceneText() {
  std::ifstream in(kDefaultScenePath);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Walks "objects/GameManager/behaviours/GameManager/maxCoinDrop": in an array, a step names an object
// (or is an index); in an object, it is a key. Made where missing at the last step.
Json& At(Json& root, std::string_view path) {
  Json* j = &root;
  while (!path.empty()) {
    std::size_t slash = path.find('/');
    std::string step(path.substr(0, slash));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (j->is_array()) {
      Json* found = nullptr;
      for (Json& item : *j)
        if (item.is_object() && item.contains("name") && item["name"] == step) found = &item;
      j = found ? found : &(*j)[std::stoul(step)];
    } else {
      j = &(*j)[step];
    }
  }
  return *j;
}

TEST(SceneRanges, EachValueOutOfItsRangeIsRefusedNamingTheField) {
  struct Case {
    const char* path;
    Json value;
    const char* says;  // the end of the field's path and what is wrong
  } cases[] = {
      // The counts of one boss's drops: once an overflow and a hang in the boss's death.
      {"objects/GameManager/behaviours/GameManager/maxCoinDrop", 2147483647,
       "GameManager.maxCoinDrop: must not be above 100, is 2147483647"},
      {"objects/GameManager/behaviours/GameManager/maxCoinDrop", 1000000000, "must not be above 100, is 1000000000"},
      {"objects/GameManager/behaviours/GameManager/minCoinDrop", -1, "GameManager.minCoinDrop: must not be negative, is -1"},
      {"objects/GameManager/behaviours/GameManager/powerMax", 100000, "GameManager.powerMax: must not be above 100"},
      {"objects/GameManager/behaviours/GameManager/targetFrameRate", 0, "targetFrameRate: must lie in 1 .. 240, is 0"},
      {"objects/GameManager/behaviours/GameManager/coinFrequency", 1.5, "coinFrequency: must lie in 0 .. 1, is 1.5"},
      // A stock: 100,000 diamonds once took 36 s to build.
      {"pool/stock/Diamond", 100000, "pool.stock.Diamond: must not be above 1000, is 100000"},
      {"pool/stock/Diamond", -3, "pool.stock.Diamond: a stock is never negative, is -3"},
      // Speeds, times and sizes.
      {"objects/Player/behaviours/PlayerController/speedDash", 3e38, "PlayerController.speedDash: must not be above 100"},
      {"objects/Player/behaviours/PlayerController/speedVer", 0, "PlayerController.speedVer: must be positive, is 0"},
      {"objects/Player/behaviours/PlayerController/timeCooldown", -0.5, "timeCooldown: must not be negative, is -0.5"},
      {"templates/SlowPower/behaviours/SlowPowerController/Duration", 1e9, "SlowPowerController.Duration: must not be above 3600"},
      {"templates/Boss/behaviours/BossController/bossLevel/0/healPoint", 1000000,
       "bossLevel[0].healPoint: must not be above 10000, is 1000000"},
      {"templates/ShortSheet/behaviours/SheetController/posYGear/1", 5000, "posYGear[1]: must lie in -1000 .. 1000, is 5000"},
      {"templates/Boss/behaviours/BossController/shakeDuration", 60, "BossController.shakeDuration: must not be above 10"},
      {"templates/SuperPower/behaviours/SuperPowerController/StepDash", 1000000, "StepDash: must not be above 1000"},
      {"objects/Main Camera/behaviours/CameraController/smoothTime", 0, "CameraController.smoothTime: must be positive, is 0"},
      // The scene's own parts: looks, colliders, sprites, cameras and where objects stand.
      {"looks/stone/outlineWidth", 1e6, "looks.stone.outlineWidth: must not be above 100"},
      {"looks/stone/size/0", 0, "looks.stone.size[0]: must be positive, is 0"},
      {"templates/Diamond/collider/radius", -1, "templates.Diamond.collider.radius: must be positive, is -1"},
      {"templates/Diamond/sprite/layer", 5000, "templates.Diamond.sprite.layer: must lie in -1000 .. 1000, is 5000"},
      {"objects/Main Camera/camera/orthographicSize", 0, "camera.orthographicSize: must be positive, is 0"},
      {"objects/Player/position/0", 1e9, "position[0]: must lie in -100000 .. 100000, is 1000000000"},
  };
  Json original;
  ASSERT_FALSE(ParseSceneJson(GameSceneText(), original));
  const BehaviourRegistry registry = GameRegistry();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Json edited = original;
    At(edited, c.path) = c.value;
    SceneLoad load = ParseSceneText(edited.dump(), "game.scene", registry);
    EXPECT_FALSE(load.scene);
    EXPECT_NE(load.error.find(c.says), std::string::npos) << load.error;
    EXPECT_EQ(load.error.rfind("game.scene: ", 0), 0u) << load.error;
  }
}

// The most a range allows is still a scene that loads: the limits are the edges, not beyond them.
TEST(SceneRanges, TheEdgesOfARangeLoad) {
  Json scene;
  ASSERT_FALSE(ParseSceneJson(GameSceneText(), scene));
  At(scene, "objects/GameManager/behaviours/GameManager/maxCoinDrop") = 100;
  At(scene, "objects/GameManager/behaviours/GameManager/targetFrameRate") = 240;
  At(scene, "pool/stock/Diamond") = 1000;
  SceneLoad load = ParseSceneText(scene.dump(), "game.scene", GameRegistry());
  EXPECT_TRUE(load.scene) << load.error;
}

}  // namespace
}  // namespace Pellmora::Testing
