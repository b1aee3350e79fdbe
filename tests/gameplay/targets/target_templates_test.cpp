// The game's scene dresses the targets as the game needs them, and refuses target data that cannot work.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/run/game_scene.h"
#include "gameplay/targets/boss_controller.h"
#include "gameplay/targets/gear_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"
#include "scene/scene_builder.h"
#include "tests/app/game_scene_support.h"

namespace Pellmora::Testing {
namespace {

// Builds the game's scene in a new engine for each fixture test, takes objects out of its pool by
// type name and checks the tags, colliders and controller data they came out with. The look ids
// found on the components are resolved in the same parsed scene the engine was loaded from, so
// that scene has to stay alive for the whole test. The last test uses no engine: it reads the
// scene as text, plants one mistake per row and expects the parser to return no scene and an error
// that names the field.
class TargetTemplates : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp makes GoogleTest skip the test body, so the tests can use `scene`
  // without checking it again.
  void SetUp() override {
    scene = GameSceneFile();
    ASSERT_NE(scene, nullptr);
    LoadScene(engine, *scene);
    engine.Step(1.0f / 30);
  }
  // Fatal assertions need a function that returns void, so a missing object is only recorded here
  // and null still comes back. A caller must assert on the result before using it.
  GameObject* Take(const char* type) {
    GameObject* o = ObjectPool::In(engine)->Take(type);
    EXPECT_NE(o, nullptr) << type;
    return o;
  }
  void ExpectLook(LookId look) const { EXPECT_NE(scene->LookAt(look), nullptr) << look.index; }
  Engine engine;  // with a fresh set of services of its own
  const SceneFile* scene = nullptr;
};

TEST_F(TargetTemplates, SheetsAreTriggerTargetsWithALookForEveryHealPoint) {
  for (const char* type : {"ShortSheet", "LongSheet"}) {
    SCOPED_TRACE(type);
    GameObject* o = Take(type);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->tag, "Target");
    auto* box = o->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // Contacts are found frame by frame, so a sheet thinner than one step of a fast mover could be
    // crossed between two frames without an overlap.
    EXPECT_GE(box->size.x, 0.35f) << "thicker than a dash's step";
    auto* sheet = o->GetComponent<SheetController>();
    ASSERT_NE(sheet, nullptr);
    ASSERT_GE(sheet->sheetState.size(), 3u);
    // Holds the distinct crack counts. A look that gives none counts as 0, so at most one look of
    // a sheet may leave it out: 0, 1, 2 makes three entries for three looks, while 0, 1, 1 makes
    // two and fails below.
    std::set<int> cracks;
    for (const LookId look : sheet->sheetState) {
      ExpectLook(look);
      // ExpectLook does not stop the test, so an id that resolves to nothing still has to be
      // skipped here.
      if (const Look* l = scene->LookAt(look)) {
        cracks.insert(l->detail.cracks.value_or(0));
        EXPECT_EQ(l->size.x, box->size.x) << "drawn where it collides";
        EXPECT_EQ(l->size.y, box->size.y);
      }
    }
    EXPECT_EQ(cracks.size(), sheet->sheetState.size()) << "every heal point looks different";
    EXPECT_LT(sheet->minY, sheet->maxY);
  }
}

TEST_F(TargetTemplates, AGearIsASpinningHazard) {
  GameObject* gear = Take("Gear");
  ASSERT_NE(gear, nullptr);
  EXPECT_EQ(gear->tag, "Obstacle");
  ASSERT_NE(gear->GetComponent<CircleCollider>(), nullptr);
  EXPECT_NE(gear->GetComponent<GearController>(), nullptr);
  ExpectLook(gear->GetComponent<SpriteRenderer>()->look);
}

TEST_F(TargetTemplates, TheBossHasFourOrMoreLevelsOfRisingHealPointsEachWithItsLook) {
  GameObject* o = Take("Boss");
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->tag, "Target");
  ASSERT_NE(o->GetComponent<BoxCollider>(), nullptr);
  EXPECT_TRUE(o->GetComponent<BoxCollider>()->isTrigger);
  auto* boss = o->GetComponent<BossController>();
  ASSERT_NE(boss, nullptr);
  ASSERT_GE(boss->bossLevel.size(), 4u);
  std::set<int> looks;
  // Heal points must rise strictly from level to level: 5, 8, 12 passes, 5, 5 does not. The first
  // level has nothing before it to compare with.
  for (std::size_t i = 0; i < boss->bossLevel.size(); ++i) {
    ExpectLook(boss->bossLevel[i].sprite);
    looks.insert(boss->bossLevel[i].sprite.index);
    if (i > 0) {
      EXPECT_GT(boss->bossLevel[i].healPoint, boss->bossLevel[i - 1].healPoint);
    }
  }
  EXPECT_EQ(looks.size(), boss->bossLevel.size());
  // Standing on its origin: the box's foot is at the ground line when the bounce turns.
  o->transform.SetPosition({0, 0, 0});
  // A box centred on the object's origin would reach half its height below it, -0.5 for a box 1
  // high, so the collider has to be raised to pass this tolerance.
  EXPECT_NEAR(o->GetComponent<BoxCollider>()->Bounds().minY, 0.0f, 0.1f);
}

// A file that cannot be opened gives an empty string, which the caller asserts against.
std::string GameSceneText() {
  std::ifstream in(kDefaultScenePath);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TargetSceneData, TargetDataThatCannotWorkIsRefusedWithItsPlaceNamed) {
  struct Case {
    const char* find;  // the piece of the game's scene to change, up to and with `through` if given
    const char* through;
    const char* replace;
    const char* path;  // where the message points
    const char* what;  // and what it says
  };
  // Each `find` is matched character for character, spacing included, so reformatting or
  // rebalancing these parts of the scene means changing the rows too.
  const Case cases[] = {
      {R"("sheetState": ["sheetShort1", "sheetShort2", "sheetShort3"])", "", R"("sheetState": [])",
       "templates.ShortSheet.behaviours.SheetController.sheetState", "must not be empty"},
      {R"("sheetState": ["sheetLong1", "sheetLong2", "sheetLong3"])", "", R"("sheetState": ["sheetLong1", ""])",
       "templates.LongSheet.behaviours.SheetController.sheetState[1]", "a look must be named"},
      {R"("bossLevel": [)", "],", R"("bossLevel": [],)", "templates.Boss.behaviours.BossController.bossLevel",
       "must hold at least one level"},
      {R"({ "sprite": "boss2", "healPoint": 5 })", "", R"({ "sprite": "boss2", "healPoint": 0 })",
       "templates.Boss.behaviours.BossController.bossLevel[1].healPoint", "must be at least 1"},
      {R"({ "sprite": "boss3", "healPoint": 8 })", "", R"({ "healPoint": 8 })",
       "templates.Boss.behaviours.BossController.bossLevel[2].sprite", "a level needs a look"},
      // A look the file does not declare would leave the sheet or the boss undrawn.
      {R"("sheetState": ["sheetLong1", "sheetLong2", "sheetLong3"])", "", R"("sheetState": ["sheetLong1", "sheetLong9"])",
       "templates.LongSheet.behaviours.SheetController.sheetState[1]", "unknown look \"sheetLong9\""},
      {R"("sheetState": ["sheetLong1", "sheetLong2", "sheetLong3"])", "", R"("sheetState": "sheetLong1")",
       "templates.LongSheet.behaviours.SheetController.sheetState", "expected an array of look names, found a string"},
      {R"({ "sprite": "boss3", "healPoint": 8 })", "", R"({ "sprite": "boss33", "healPoint": 8 })",
       "templates.Boss.behaviours.BossController.bossLevel[2].sprite", "unknown look \"boss33\""},
      {R"({ "sprite": "boss4", "healPoint": 12 })", "", R"({ "sprite": "boss4", "heal": 12 })",
       "templates.Boss.behaviours.BossController.bossLevel[3].heal", "unknown field (known: sprite, healPoint)"},
      {R"("Boss": 2,)", "", R"("Boss": 1,)", "pool.stock.Boss", "1 is below what the game needs"},
      {R"("speedVer": 2.0, "minY": 0.5, "maxY": 4.5)", "", R"("speedVer": 2.0, "minY": 4.5, "maxY": 4.5)",
       "templates.ShortSheet.behaviours.SheetController.minY", "must lie below maxY"},
  };
  const std::string text = GameSceneText();
  ASSERT_FALSE(text.empty());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Every row starts from the untouched text, so mistakes do not pile up and the error can only
    // come from this row's edit.
    std::string edited = text;
    const std::size_t at = edited.find(c.find);
    // Without this stop, a stale row would go on with a position that is not in the text. Being
    // fatal, it also ends the rows after it.
    ASSERT_NE(at, std::string::npos) << c.find;
    std::size_t end = at + std::string(c.find).size();
    // With `through`, the cut runs past the first such mark after the find, and the mark goes too,
    // so the replacement must put it back: the row for `bossLevel` cuts up to and with "]," and
    // writes "[],".
    if (*c.through) {
      end = edited.find(c.through, at);
      ASSERT_NE(end, std::string::npos) << c.through;
      end += std::string(c.through).size();
    }
    edited.replace(at, end - at, c.replace);
    SceneLoad load = ParseSceneText(edited, "game.scene", GameRegistry());
    EXPECT_FALSE(load.scene);
    // Looks for the message as a part of the error, for example "game.scene: pool.stock.Boss: 1 is
    // below what the game needs", so text before or after it does not matter.
    EXPECT_NE(load.error.find(std::string("game.scene: ") + c.path + ": " + c.what), std::string::npos)
        << load.error;
  }
}

}  // namespace
}  // namespace Pellmora::Testing
