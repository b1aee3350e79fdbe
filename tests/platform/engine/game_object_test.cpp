// Scene objects: destruction, finding, parents and children, and translation in own or world space.
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

using GameObjectTest = EngineTest;

TEST_F(GameObjectTest, DestroyRunsTheHooksAtOnceAndReleasesTheObjectAtTheEndOfTheFrame) {
  GameObject* o = engine.CreateObject("Stone", "Obstacle");
  o->AddComponent<HookRecorder>(&log, "S");
  Frames(1);
  log.clear();

  engine.Destroy(o);
  EXPECT_EQ(log, (HookLog{"S.deactivate", "S.destroyed"}));
  EXPECT_EQ(engine.FindWithTag("Obstacle"), nullptr);
  EXPECT_EQ(engine.FindByName("Stone"), nullptr);
  EXPECT_TRUE(o->IsDestroyed());
  EXPECT_EQ(engine.Objects().size(), 1u) << "still held until the frame ends";

  log.clear();
  Frames(1);
  EXPECT_EQ(log, (HookLog{"S.released"})) << "no more steps, and released at the end of the frame";
  EXPECT_TRUE(engine.Objects().empty());
  engine.Destroy(nullptr);  // destroying nothing is harmless
}

// What remembers objects across frames (the bot) learns from this count that the list changed, even when
// a new object takes a released one's memory and so its address.
TEST_F(GameObjectTest, TheObjectListEditsCountEveryObjectMadeOrReleasedAndNothingElse) {
  GameObject* stone = engine.CreateObject("Stone", "Obstacle");
  GameObject* gem = engine.CreateObject("Gem", "Diamond");
  uint64_t edits = engine.ObjectListEdits();
  stone->SetActive(false);
  stone->SetActive(true);
  gem->SetParent(stone);
  Frames(2);
  EXPECT_EQ(engine.ObjectListEdits(), edits) << "activation, parents and frames change no list";

  engine.Destroy(stone);  // the gem goes with it
  EXPECT_EQ(engine.ObjectListEdits(), edits) << "still held until the frame ends";
  Frames(1);
  EXPECT_GT(engine.ObjectListEdits(), edits) << "released";
  edits = engine.ObjectListEdits();
  engine.CreateObject("Stone", "Obstacle");
  EXPECT_GT(engine.ObjectListEdits(), edits) << "made, wherever it lands in memory";
  edits = engine.ObjectListEdits();
  engine.BuildScene();
  EXPECT_GT(engine.ObjectListEdits(), edits) << "the scene cleared";
}

TEST_F(GameObjectTest, DestroyedDuringAFrameIsNotSteppedLaterInThatFrame) {
  auto* killer = engine.CreateObject("Killer")->AddComponent<Scripted>();
  GameObject* victim = engine.CreateObject("Victim");
  victim->AddComponent<HookRecorder>(&log, "V");
  killer->onUpdate = [&] {
    engine.Destroy(victim);
    killer->onUpdate = nullptr;
  };
  log.clear();
  Frames(1);
  EXPECT_EQ(log, (HookLog{"V.deactivate", "V.destroyed", "V.released"}));
}

TEST_F(GameObjectTest, DestroyTakesTheChildrenAlongAndTwiceIsHarmless) {
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = engine.CreateObject("Child", "Player");
  child->AddComponent<HookRecorder>(&log, "C");
  child->SetParent(parent);
  log.clear();

  engine.Destroy(parent);
  engine.Destroy(parent);
  EXPECT_EQ(log, (HookLog{"C.deactivate", "C.destroyed"}));
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
  Frames(1);
  EXPECT_TRUE(engine.Objects().empty());
}

TEST_F(GameObjectTest, DestroyingAChildLeavesItsParentsListAtTheEndOfTheFrame) {
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = engine.CreateObject("Child");
  child->SetParent(parent);
  engine.Destroy(child);
  Frames(1);
  EXPECT_TRUE(parent->children().empty());
  parent->SetActive(false);  // walks its children: none may be left dangling
  parent->SetActive(true);
}

TEST_F(GameObjectTest, BehaviourAddedToADestroyedObjectHearsNothingAndGoesWithIt) {
  GameObject* o = engine.CreateObject("Doomed");
  engine.Destroy(o);
  o->AddComponent<HookRecorder>(&log, "Late");
  o->AddComponent<BoxCollider>();
  Frames(3);
  EXPECT_EQ(log, (HookLog{"Late.released"}));
}

TEST_F(GameObjectTest, FindWithTagSeesOnlyActiveObjectsAndFindByNameSeesInactiveOnesToo) {
  GameObject* cube = engine.CreateObject("Cube", "Player");
  EXPECT_EQ(engine.FindWithTag("Player"), cube);
  cube->SetActive(false);
  EXPECT_EQ(engine.FindWithTag("Player"), nullptr);
  EXPECT_EQ(engine.FindByName("Cube"), cube);
  EXPECT_EQ(engine.FindWithTag("player"), nullptr) << "tags compare exactly";
}

// A tag is resolved when it is set, so one set after the object was made (as a template's children get
// theirs) still matches a tag made elsewhere from the same text, and a new text matches nothing older.
TEST_F(GameObjectTest, ATagSetLaterMatchesTheSameTextResolvedElsewhere) {
  GameObject* rock = engine.CreateObject("Rock");
  EXPECT_EQ(rock->tag, "Untagged") << "an object made without a tag";
  const Tag obstacle{"Obstacle"};
  rock->tag = std::string("Obst") + "acle";  // a text built at run time, not a literal
  EXPECT_EQ(rock->tag, obstacle);
  EXPECT_EQ(engine.FindWithTag(obstacle), rock);
  rock->tag = "ObstacleToo";
  EXPECT_FALSE(rock->tag == obstacle);
  EXPECT_EQ(rock->tag.Text(), "ObstacleToo");
  EXPECT_EQ(engine.FindWithTag(obstacle), nullptr);
}

TEST_F(GameObjectTest, ChildWorldPositionMovesWithItsParent) {
  GameObject* parent = engine.CreateObject("Parent");
  parent->transform.SetPosition({10, 0, 0});
  GameObject* child = engine.CreateObject("Child");
  child->transform.SetPosition({12, 3, 0});
  child->SetParent(parent);  // keeps its world position
  ExpectNear(child->transform.position(), {12, 3, 0});
  ExpectNear(child->transform.localPosition, {2, 3, 0});

  parent->transform.SetPosition({20, -1, 0});
  ExpectNear(child->transform.position(), {22, 2, 0});
  parent->transform.Translate({1, 0, 0}, Space::World);
  ExpectNear(child->transform.position(), {23, 2, 0});

  GameObject* grandchild = engine.CreateObject("Grandchild");
  grandchild->SetParent(child, GameObject::Keep::LocalPosition);
  ExpectNear(grandchild->transform.position(), {23, 2, 0});
  child->transform.SetPosition({0, 0, 0});
  ExpectNear(grandchild->transform.position(), {0, 0, 0});
  ExpectNear(parent->transform.position(), {21, -1, 0});
}

// A world position is the sum of the local positions from the top of the hierarchy down, in that order,
// however deep the object sits: the sums are chosen so that adding them in any other order gives another
// number (1e8 - 1e8 is 0, but -1e8 + 1 is -1e8 in floats).
TEST_F(GameObjectTest, AWorldPositionSumsTheLocalOnesFromTheTopDownAtEveryDepth) {
  struct Chain {
    std::vector<float> localX;  // from the top down
    float expectedX;
  };
  for (const Chain& c : {Chain{{1e8f}, 1e8f}, Chain{{1e8f, 1.0f}, 1e8f}, Chain{{1e8f, -1e8f, 1.0f}, 1.0f},
                         Chain{{1e8f, -1e8f, 1.0f, 0.5f}, 1.5f}, Chain{{1e8f, -1e8f, 1.0f, 0.5f, 0.25f}, 1.75f}}) {
    GameObject* above = nullptr;
    for (float x : c.localX) {
      GameObject* o = engine.CreateObject("Link");
      if (above) o->SetParent(above, GameObject::Keep::LocalPosition);
      o->transform.localPosition = {x, 0, 0};
      above = o;
    }
    EXPECT_EQ(above->transform.position().x, c.expectedX) << c.localX.size() << " deep";
  }
}

TEST_F(GameObjectTest, LeavingAParentKeepsTheWorldPosition) {
  GameObject* parent = engine.CreateObject("Parent");
  parent->transform.SetPosition({5, 5, 0});
  GameObject* child = engine.CreateObject("Child");
  child->SetParent(parent);
  child->transform.SetPosition({6, 7, 0});
  child->SetParent(nullptr);
  ExpectNear(child->transform.position(), {6, 7, 0});
  EXPECT_TRUE(parent->children().empty());
}

TEST_F(GameObjectTest, ParentingUnderItsOwnDescendantIsRefused) {
  GameObject* a = engine.CreateObject("A");
  GameObject* b = engine.CreateObject("B");
  b->SetParent(a);
  a->SetParent(b);  // would make a loop
  a->SetParent(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(b->parent(), a);
  a->transform.SetPosition({1, 1, 0});
  ExpectNear(b->transform.position(), {1, 1, 0});
}

TEST_F(GameObjectTest, ParentingUnderAnInactiveObjectDeactivatesAndBackReactivates) {
  GameObject* shelf = engine.CreateObject("Shelf");
  shelf->SetActive(false);
  GameObject* o = engine.CreateObject("Item");
  o->AddComponent<HookRecorder>(&log, "I");
  log.clear();
  o->SetParent(shelf);
  EXPECT_FALSE(o->activeInHierarchy());
  o->SetParent(nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  EXPECT_EQ(log, (HookLog{"I.deactivate", "I.activate"}));
}

// A parent's children stay in the order they joined while others leave (reparented, or destroyed and
// released) and join, in any mix: a seeded run of changes against a plain list of what should be there.
TEST_F(GameObjectTest, ChildrenKeepTheOrderTheyJoinedInWhileOthersComeAndGo) {
  GameObject* parent = engine.CreateObject("Parent");
  std::vector<GameObject*> expected;
  Random rng(5);
  for (int change = 0; change < 400; ++change) {
    SCOPED_TRACE(change);
    const int pick = rng.Range(0, 10);
    if (expected.empty() || pick < 4) {
      GameObject* o = engine.CreateObject("Child");
      o->SetParent(parent);
      expected.push_back(o);
    } else {
      const auto at = expected.begin() + rng.Range(0, static_cast<int>(expected.size()));
      if (pick < 8) {
        (*at)->SetParent(nullptr);
      } else {
        engine.Destroy(*at);
        Frames(1);  // released at the end of the frame
      }
      expected.erase(at);
    }
    ASSERT_EQ(parent->children().size(), expected.size());
    ASSERT_EQ(std::vector<GameObject*>(parent->children()), expected);
  }
}

// Leaves its parent as soon as it is deactivated.
class LeavesWhenDeactivated : public Behaviour {
  void OnDeactivate() override { gameObject().SetParent(nullptr); }
};

// A child that leaves while its parent's activation walks the children must not make the walk pass
// over the next one, which would stay active under an inactive parent.
TEST_F(GameObjectTest, AChildLeavingDuringItsParentsDeactivationHidesNoSibling) {
  GameObject* parent = engine.CreateObject("Parent");
  std::vector<GameObject*> kids;
  for (int i = 0; i < 4; ++i) {
    kids.push_back(engine.CreateObject("Child"));
    kids.back()->SetParent(parent);
  }
  kids[0]->AddComponent<LeavesWhenDeactivated>();
  kids[2]->AddComponent<LeavesWhenDeactivated>();
  parent->SetActive(false);
  EXPECT_FALSE(kids[1]->activeInHierarchy());
  EXPECT_FALSE(kids[3]->activeInHierarchy());
  EXPECT_EQ(std::vector<GameObject*>(parent->children()), (std::vector<GameObject*>{kids[1], kids[3]}));
  EXPECT_EQ(kids[0]->parent(), nullptr);
  parent->SetActive(true);
  EXPECT_TRUE(kids[1]->activeInHierarchy());
  EXPECT_TRUE(kids[3]->activeInHierarchy());
}

struct TranslateCase {
  const char* name;
  Vector3 euler;
  Vector3 delta;
  Space space;
  Vector3 expected;
};

class TranslateTest : public EngineTest, public ::testing::WithParamInterface<TranslateCase> {};

TEST_P(TranslateTest, MovesAlongOwnOrWorldAxes) {
  const TranslateCase& c = GetParam();
  GameObject* o = engine.CreateObject("Mover");
  o->transform.SetPosition({1, 1, 0});
  o->transform.eulerAngles = c.euler;
  o->transform.Translate(c.delta, c.space);
  ExpectNear(o->transform.position(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TranslateTest,
    ::testing::Values(TranslateCase{"Unrotated", {0, 0, 0}, {2, 0, 0}, Space::Self, {3, 1, 0}},
                      TranslateCase{"QuarterTurnSendsRightUp", {0, 0, 90}, {2, 0, 0}, Space::Self, {1, 3, 0}},
                      TranslateCase{"HalfTurnSendsRightLeft", {0, 0, 180}, {2, 0, 0}, Space::Self, {-1, 1, 0}},
                      TranslateCase{"BackQuarterTurnSendsUpRight", {0, 0, -90}, {0, 1, 0}, Space::Self, {2, 1, 0}},
                      TranslateCase{"EighthTurn", {0, 0, 45}, {1.41421356f, 0, 0}, Space::Self, {2, 2, 0}},
                      TranslateCase{"WorldSpaceIgnoresRotation", {0, 0, 90}, {2, 0, 0}, Space::World, {3, 1, 0}}),
    [](const ::testing::TestParamInfo<TranslateCase>& info) { return std::string(info.param.name); });

TEST_F(GameObjectTest, RotateAddsToTheEulerAngles) {
  GameObject* o = engine.CreateObject("Spinner");
  o->transform.Rotate({0, 0, 30});
  o->transform.Rotate({0, 0, 60});
  o->transform.Translate({1, 0, 0});
  ExpectNear(o->transform.position(), {0, 1, 0});
}

}  // namespace
}  // namespace Pellmora::Testing
