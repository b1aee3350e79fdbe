// Building a checked scene: objects in the file's order, made not live, given their parts and fields,
// then awakened; the pool filled right after its object; a reload builds it all again from memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/collider.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/object_pool.h"
#include "scene/scene_builder.h"
#include "tests/scene/scene_test_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// Builds the small shared test scene in an engine and checks the live objects against the text
// they came from. The fixture parses the text afresh for each test; the test then hands a parsed
// scene to LoadScene and looks objects up by name to compare order, fields, pointers, pool stock
// and characters. SetUp builds nothing, so a test has to call LoadScene before it reads the
// engine. The reload test parses its own copy from a temporary file and takes the engine through
// two loads, with a step after each.
class SceneBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneLoad load = ParseSceneText(kTestScene, "test.scene", TestRegistry());
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test dereferences an
    // empty scene.
    ASSERT_TRUE(load.scene) << load.error;
    scene.emplace(std::move(*load.scene));
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& o : engine.Objects()) names.push_back(o->name);
    return names;
  }
  Engine engine;
  std::optional<SceneFile> scene;
};

TEST_F(SceneBuild, CreatesTheObjectsInTheFilesOrderWithThePoolFilledAtOnce) {
  LoadScene(engine, *scene);
  // Stock 3 of Column gives three Column and Cap pairs, each child straight after its parent,
  // between Pool and Watcher: 4 scene objects and 3 x 2 pooled ones make 10.
  std::vector<std::string> expected = {"Camera", "Player", "Pool", "Column", "Cap", "Column", "Cap",
                                       "Column", "Cap",    "Watcher"};
  EXPECT_EQ(Names(), expected);
  EXPECT_EQ(engine.MainCamera(), engine.FindByName("Camera")->GetComponent<Camera>());
  EXPECT_FLOAT_EQ(engine.MainCamera()->orthographicSize, 3.6f);
  // Every pooled object's created step ran with the cube already there.
  for (const auto& o : engine.Objects()) {
    if (o->name != "Column") continue;
    EXPECT_TRUE(o->GetComponent<Probe>()->sawPlayerWhenCreated);
  }
}

TEST_F(SceneBuild, SetsEveryFieldAndPointsAtTheLiveBehaviour) {
  LoadScene(engine, *scene);
  GameObject* cube = engine.FindByName("Player");
  ASSERT_NE(cube, nullptr);
  // Kept as a reference because its address is compared with Watcher's buddy at the end.
  const Probe& p = *cube->GetComponent<Probe>();
  EXPECT_EQ(p.count, 3);
  EXPECT_TRUE(p.on);
  EXPECT_EQ(p.label, "cube");
  EXPECT_EQ(p.size, (Vector2{1, 2}));
  EXPECT_EQ(p.at, (Vector3{1, 2, 3}));
  // Each channel is its byte over 255, and a six-digit colour has alpha 1.
  EXPECT_EQ(p.tint, (Color{0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 1}));
  EXPECT_EQ(p.heights, (std::vector<float>{0.5f, 1.5f}));
  EXPECT_EQ(p.pair, (std::array<int, 2>{4, 5}));
  ASSERT_EQ(p.spans.size(), 1u);
  EXPECT_FLOAT_EQ(p.spans[0].max, 1);
  EXPECT_FLOAT_EQ(p.speed, 1) << "an unset field keeps its construction value";
  EXPECT_FLOAT_EQ(cube->GetComponent<Gauge>()->level, 2);
  auto* circle = cube->GetComponent<CircleCollider>();
  ASSERT_NE(circle, nullptr);
  EXPECT_FLOAT_EQ(circle->radius, 0.25f);
  EXPECT_EQ(cube->transform.position(), (Vector3{1, 2, 0}));

  EXPECT_EQ(engine.FindByName("Watcher")->GetComponent<Probe>()->buddy, &p);
}

TEST_F(SceneBuild, PooledObjectsAreNamedAfterTheirTypeAndWaitInStock) {
  LoadScene(engine, *scene);
  ObjectPool* pool = ObjectPool::In(engine);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->InStock("Column"), 3);
  EXPECT_EQ(pool->transform().position(), (Vector3{-50, -50, 0}));
  GameObject* column = pool->Take("Column");
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->name, "Column");
  EXPECT_EQ(column->tag, "Obstacle");
  EXPECT_TRUE(column->activeInHierarchy());
  // The bounds and the child's position below are both read after this move, so Cap at local (0,
  // 4, 0) must turn up at (2, 4, 0).
  column->transform.SetPosition({2, 0, 0});
  Aabb b = column->GetComponent<BoxCollider>()->Bounds();
  EXPECT_FLOAT_EQ(b.minY, 0);
  EXPECT_FLOAT_EQ(b.maxY, 4);
  EXPECT_EQ(column->GetComponent<SpriteRenderer>()->layer, 3);
  EXPECT_FLOAT_EQ(column->GetComponent<Probe>()->speed, 2.5f);
  EXPECT_EQ(column->GetComponent<Probe>()->buddy, engine.FindByName("Player")->GetComponent<Probe>());
  ASSERT_EQ(column->children().size(), 1u);
  EXPECT_EQ(column->children()[0]->transform.position(), (Vector3{2, 4, 0})) << "a child's position is local";
}

TEST_F(SceneBuild, AReloadBuildsEverythingAnewFromMemory) {
  // Read from a file that is gone by the time of the reload: the reload does not read it again.
  std::filesystem::path file = std::filesystem::temp_directory_path() /
                                ("pellmora_reload_test." + std::to_string(getpid()) + ".scene.json");
  { std::ofstream(file) << kTestScene; }
  // The stream that wrote the text was a temporary, closed at the end of its statement, so the
  // whole text is in the file before this read.
  SceneLoad load = ReadSceneFile(file.string(), TestRegistry());
  // Removed before the assertion, which would otherwise leave the test with the file still there.
  std::filesystem::remove(file);
  ASSERT_TRUE(load.scene) << load.error;

  LoadScene(engine, *load.scene);
  engine.Step(1.0f / 30);
  std::size_t count = engine.Objects().size();
  // Two marks on the old objects: a new name and a count of 99. Either one seen after the reload
  // would mean an object was kept instead of built again.
  engine.FindByName("Watcher")->name = "OldWatcher";
  engine.FindByName("Player")->GetComponent<Probe>()->count = 99;

  engine.LoadScene("Main");
  engine.Step(1.0f / 30);
  EXPECT_EQ(engine.SceneLoads(), 2);
  EXPECT_EQ(engine.Objects().size(), count);
  EXPECT_EQ(engine.FindByName("OldWatcher"), nullptr) << "the old objects are gone";
  EXPECT_EQ(engine.FindByName("Player")->GetComponent<Probe>()->count, 3) << "fields come from the file again";
  EXPECT_EQ(engine.FindByName("Watcher")->GetComponent<Probe>()->buddy,
            engine.FindByName("Player")->GetComponent<Probe>());
  EXPECT_EQ(ObjectPool::In(engine)->InStock("Column"), 3);
}

TEST_F(SceneBuild, DeclaresTheCharacters) {
  LoadScene(engine, *scene);
  ASSERT_EQ(Services::Of(engine).characters.Characters().size(), 1u);
  EXPECT_EQ(Services::Of(engine).characters.Characters()[0].name, "One");
  EXPECT_EQ(Services::Of(engine).characters.Characters()[0].look, "box");
}

}  // namespace
}  // namespace Pellmora::Testing
