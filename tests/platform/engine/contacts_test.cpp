// Trigger contacts: when a contact begins, who hears it, and how leaving play makes it begin again.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

using ContactTest = EngineTest;

// Places colliders in a small engine, steps whole frames and reads from recorder behaviours how
// many contacts began, with whom and in what order. Contacts are handed out after the update and
// after hooks of the frame, so a handler can still change what the rest of that frame's contacts
// reach. The middle tests end a contact by deactivating, pooling, disabling or destroying one
// side, and check that the next overlap counts as new or that a stale contact is dropped. The last
// two groups run over parameters: the order of telling with few and many pairs, and the geometry
// of each pair of shapes.
TEST_F(ContactTest, ContactBeginsOnceWhileTheOverlapLastsAndBothSidesHearTheOther) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  auto* ra = a->AddComponent<HookRecorder>(nullptr, "A");
  auto* rb = b->AddComponent<HookRecorder>(nullptr, "B");

  Frames(5);

  EXPECT_EQ(ra->contacts, 1);
  EXPECT_EQ(rb->contacts, 1);
  EXPECT_EQ(ra->lastOther, b->GetComponent<Collider>());
  EXPECT_EQ(rb->lastOther, a->GetComponent<Collider>());
}

TEST_F(ContactTest, SeparatingAndMeetingAgainBeginsANewContact) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  auto* ra = a->AddComponent<HookRecorder>(nullptr, "A");
  Frames(2);

  // The frames stepped while the boxes are apart let the engine see the gap. Without them the move
  // to the other side would be one unbroken overlap.
  b->transform.SetPosition({3, 0, 0});
  Frames(2);
  EXPECT_EQ(ra->contacts, 1);
  b->transform.SetPosition({-0.9f, 0, 0});
  Frames(2);
  EXPECT_EQ(ra->contacts, 2);
}

TEST_F(ContactTest, EveryBehaviourOnEachSideIsTold) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0, 0.5f, 0});
  a->AddComponent<HookRecorder>(&log, "A1");
  a->AddComponent<HookRecorder>(&log, "A2");
  b->AddComponent<HookRecorder>(&log, "B1");
  // Drops whatever was logged while the behaviours were being added, so the comparison covers one
  // frame alone.
  log.clear();
  Frames(1);
  // The whole order of a frame: first and update for each behaviour in turn, then all the after
  // hooks, then the contacts. Both behaviours of A are told before B's side hears anything.
  EXPECT_EQ(log, (HookLog{"A1.first", "A1.update", "A2.first", "A2.update", "B1.first", "B1.update", "A1.after",
                          "A2.after", "B1.after", "A1.contact:B", "A2.contact:B", "B1.contact:A"}));
}

TEST_F(ContactTest, HandlerThatDeactivatesItsOwnObjectSilencesItsLaterBehaviours) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  auto* first = a->AddComponent<Scripted>();
  // This behaviour was added first, so it hears the contact first. By the time it returns A is out
  // of play, and neither A's second behaviour nor B, whose side comes later, may be told.
  first->onContact = [&](Collider&) { a->SetActive(false); };
  auto* second = a->AddComponent<HookRecorder>(nullptr, "A2");
  auto* other = b->AddComponent<HookRecorder>(nullptr, "B");
  Frames(1);
  EXPECT_EQ(second->contacts, 0);
  EXPECT_EQ(other->contacts, 0) << "an object that left play takes its contact with it";
}

TEST_F(ContactTest, DeactivatedObjectBeginsAgainWhenItComesBackOverlapping) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  auto* ra = a->AddComponent<HookRecorder>(nullptr, "A");
  auto* rb = b->AddComponent<HookRecorder>(nullptr, "B");
  Frames(2);

  b->SetActive(false);
  Frames(1);
  b->SetActive(true);
  // Two frames of renewed overlap add only one contact: 1 from the start and 1 from the return.
  Frames(2);
  EXPECT_EQ(ra->contacts, 2);
  EXPECT_EQ(rb->contacts, 2);

  // Off and on again between two frames, without a frame in which it was gone.
  b->SetActive(false);
  // No frame sees B gone, so comparing the overlaps of one frame with the next would find nothing
  // new and leave the counts at 2. Deactivation itself has to end the contact.
  b->SetActive(true);
  Frames(1);
  EXPECT_EQ(ra->contacts, 3);
  EXPECT_EQ(rb->contacts, 3);
}

TEST_F(ContactTest, ChildColliderBeginsAgainAfterItsParentIsReactivated) {
  GameObject* parent = engine.CreateObject("Parent");
  GameObject* child = BoxAt("Child", {0, 0, 0});
  child->SetParent(parent);
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  auto* rb = b->AddComponent<HookRecorder>(nullptr, "B");
  Frames(1);
  // Only the parent is switched; the child's own SetActive is not called. Leaving play must reach
  // the colliders below, or B's count would stay at 1.
  parent->SetActive(false);
  parent->SetActive(true);
  Frames(1);
  EXPECT_EQ(rb->contacts, 2);
}

TEST_F(ContactTest, PooledObjectReturnedAndTakenAgainInOneFrameBeginsAgain) {
  auto* pool = engine.CreateObject("Pool")->AddComponent<ObjectPool>();
  // The stock holds a single Diamond, so the second Take can only hand out the same object. Its
  // maker places it at the origin, away from the cube at x = 5.
  pool->Fill({{"Diamond", 1}}, [&](const std::string& type) {
    GameObject* o = BoxAt(type, {0, 0, 0});
    o->AddComponent<HookRecorder>(nullptr, type);
    return o;
  });
  GameObject* cube = BoxAt("Cube", {5, 0, 0});
  auto* rc = cube->AddComponent<HookRecorder>(nullptr, "Cube");

  GameObject* diamond = pool->Take("Diamond");
  ASSERT_NE(diamond, nullptr);
  diamond->transform.SetPosition({5, 0.5f, 0});
  Frames(1);
  ASSERT_EQ(rc->contacts, 1);

  // The cube collects it and a spawner hands the same object out again, at the same place, before the
  // next frame's contacts are found.
  pool->Return(diamond);
  GameObject* again = pool->Take("Diamond");
  ASSERT_EQ(again, diamond);
  // Placed again so that the overlap does not depend on where the pool leaves a returned object.
  again->transform.SetPosition({5, 0.5f, 0});
  Frames(1);
  EXPECT_EQ(rc->contacts, 2);
  // The recorder stays on the object through its return to the pool, so its count covers both
  // times it was out.
  EXPECT_EQ(diamond->GetComponent<HookRecorder>()->contacts, 2);
}

TEST_F(ContactTest, DisabledColliderTakesNoPartAndBeginsWhenEnabledAgain) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  auto* ra = a->AddComponent<HookRecorder>(nullptr, "A");
  // Only the collider is switched off; its object stays active, so this is a separate way out of
  // contacts from SetActive.
  b->GetComponent<Collider>()->enabled = false;
  Frames(2);
  EXPECT_EQ(ra->contacts, 0);
  b->GetComponent<Collider>()->enabled = true;
  Frames(1);
  EXPECT_EQ(ra->contacts, 1);
}

TEST_F(ContactTest, TwoSolidCollidersMakeNoTriggerContact) {
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.5f, 0, 0});
  GameObject* c = BoxAt("C", {-0.5f, 0, 0});
  // One trigger in a pair is enough for a contact. C is left as it was made and still reaches the
  // solid A, while the pair A and B is solid on both sides; if that pair counted too, A would have
  // 2.
  a->GetComponent<Collider>()->isTrigger = false;
  b->GetComponent<Collider>()->isTrigger = false;
  auto* ra = a->AddComponent<HookRecorder>(nullptr, "A");
  Frames(1);
  EXPECT_EQ(ra->contacts, 1) << "only the trigger C counts";
  EXPECT_EQ(ra->lastOther, c->GetComponent<Collider>());
}

TEST_F(ContactTest, ColliderMadeDuringContactsDoesNotInheritTheContactsOfOneDestroyedThere) {
  // Three boxes that all overlap: A's handler destroys B and makes a new collider far away, which takes the
  // place B left. The contact of B with C, found in the same phase, must not reach the newcomer.
  GameObject* a = BoxAt("A", {0, 0, 0});
  GameObject* b = BoxAt("B", {0.3f, 0, 0});
  GameObject* c = BoxAt("C", {0.6f, 0, 0});
  auto* rc = c->AddComponent<HookRecorder>(nullptr, "C");
  HookRecorder* rn = nullptr;
  a->AddComponent<Scripted>()->onContact = [&](Collider&) {
    // A overlaps C as well as B, so this handler runs again for the second pair. The guard keeps B
    // from being destroyed twice and a second newcomer from replacing the first in `rn`.
    if (rn) return;
    engine.Destroy(b);
    rn = BoxAt("N", {40, 40, 0})->AddComponent<HookRecorder>(nullptr, "N");
  };

  Frames(1);

  ASSERT_NE(rn, nullptr);
  EXPECT_EQ(rn->contacts, 0);
  EXPECT_EQ(rc->contacts, 1) << "C meets A; B was gone before C's turn";
  EXPECT_EQ(rc->lastOther, a->GetComponent<Collider>());
}

// Ordered comparisons with NaN are false, so such positions can upset a sort or a sweep that
// relies on a consistent order. Mixing them with ordinary boxes shows that the bad ones stay
// silent and do not hide contacts between the good ones.
TEST_F(ContactTest, ColliderAtANaNPositionMeetsNothingAndBreaksNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<HookRecorder*> recorders;
  for (int i = 0; i < 40; ++i) {
    // Every other box sits at NaN, among boxes that overlap one another.
    Vector3 at = i % 2 == 0 ? Vector3{nan, nan, 0} : Vector3{static_cast<float>(i) * 0.1f, 0, 0};
    recorders.push_back(BoxAt("Box", at)->AddComponent<HookRecorder>(nullptr, "Box"));
  }
  Frames(2);
  for (int i = 0; i < 40; ++i) {
    // The odd boxes stand 0.2 apart, from 0.1 to 3.9, so each has an overlapping neighbour. How
    // many it meets depends on the box width, so only the presence of a contact is asked for.
    if (i % 2 == 0)
      EXPECT_EQ(recorders[static_cast<std::size_t>(i)]->contacts, 0);
    else
      EXPECT_GT(recorders[static_cast<std::size_t>(i)]->contacts, 0);
  }
}

// Contacts that begin in one frame are told pair by pair, in the order of the colliders' ids (the lower
// one's side first), however the pairs were found: with a few pairs in play and with many.
class ContactOrderTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(ContactOrderTest, ContactsThatBeginTogetherAreToldInTheOrderOfThePairs) {
  const int crowd = GetParam();
  std::vector<GameObject*> boxes;
  GameObject* mover = nullptr;
  for (int i = 0; i < crowd; ++i) {
    // Further left the later made, so the sweep meets them against the order of their ids.
    boxes.push_back(BoxAt("B" + std::to_string(i), {-0.05f * static_cast<float>(i), 0, 0}));
    // The mover is made halfway through, so its id falls between those of the boxes: with 3 boxes
    // the order is B0, B1, M, B2. It starts far off, at x = 10, to meet nobody yet.
    if (i == crowd / 2) mover = BoxAt("M", {10, 0, 0});
  }
  for (GameObject* o : boxes) o->AddComponent<HookRecorder>(&log, o->name);
  mover->AddComponent<HookRecorder>(&log, "M");
  // The boxes overlap one another, and these frames use up the contacts among them. After the move
  // only pairs with the mover are new.
  Frames(2);
  // Within reach of the whole row at once: with 12 boxes the furthest stands at -0.55, 0.53 away.
  // All its contacts therefore begin in the same frame.
  mover->transform.SetPosition({-0.02f, 0, 0});
  log.clear();
  Frames(1);
  HookLog told;
  // The recorders also log their update and after hooks, which are left out here.
  for (const std::string& line : log)
    if (line.find(".contact:") != std::string::npos) told.push_back(line);
  HookLog expected;
  for (int i = 0; i < crowd; ++i) {
    const std::string b = "B" + std::to_string(i);
    // The lower id speaks first. With 3 boxes this gives B0 and M, B1 and M, then M and B2, each
    // pair told on both sides before the next begins.
    if (i <= crowd / 2)
      expected.insert(expected.end(), {b + ".contact:M", "M.contact:" + b});  // made before the mover
    else
      expected.insert(expected.end(), {"M.contact:" + b, b + ".contact:M"});
  }
  EXPECT_EQ(told, expected);
}

// 3 boxes and the mover make 6 pairs, 12 make 78: below and above what is compared without sorting.
INSTANTIATE_TEST_SUITE_P(FewAndMany, ContactOrderTest, ::testing::Values(3, 12));

struct Shape {
  enum Kind { Box, Circle } kind;
  Vector3 position;
  Vector2 size;  // box size, or the circle's radius in x
  // The rows fill these fields by position, so one that sets an offset must write out the scale
  // before it, as OffsetMovesTheBoxAway does with Vector3::One().
  Vector3 scale = Vector3::One();
  Vector2 offset = {};
};

struct OverlapCase {
  // Becomes part of the test's name, so it must be unique among the rows and hold only letters and
  // digits.
  const char* name;
  Shape a, b;
  bool overlaps;
};

class OverlapTest : public EngineTest, public ::testing::WithParamInterface<OverlapCase> {
 protected:
  // Leaves isTrigger at the collider's default. The rows that expect a contact rely on that
  // default being a trigger, since two solid colliders make none.
  GameObject* Make(const Shape& s, const char* name) {
    GameObject* o = engine.CreateObject(name);
    o->transform.SetPosition(s.position);
    o->transform.localScale = s.scale;
    Collider* c;
    if (s.kind == Shape::Box) {
      auto* box = o->AddComponent<BoxCollider>();
      box->size = s.size;
      c = box;
    } else {
      auto* circle = o->AddComponent<CircleCollider>();
      circle->radius = s.size.x;
      c = circle;
    }
    c->offset = s.offset;
    return o;
  }
};

// Both sides are checked, since a contact told to one of them alone would also be wrong. A single
// frame is enough, because an overlap present from the start begins in the first frame.
TEST_P(OverlapTest, ContactBeginsExactlyWhenTheShapesMeet) {
  const OverlapCase& c = GetParam();
  auto* ra = Make(c.a, "A")->AddComponent<HookRecorder>(nullptr, "A");
  auto* rb = Make(c.b, "B")->AddComponent<HookRecorder>(nullptr, "B");
  Frames(1);
  EXPECT_EQ(ra->contacts, c.overlaps ? 1 : 0);
  EXPECT_EQ(rb->contacts, c.overlaps ? 1 : 0);
}

// For boxes, the distance between centres is held against the sum of the half widths: 1 against
// 0.5 + 0.5 touches and counts, 1.01 does not. Scale 3 gives 1.5 + 0.5 = 2, which covers 1.9; the
// offset puts one centre at -2, 2.9 from the other. For circles the true distance decides: (0.6,
// 0.6) is 0.849 apart, under 1, while (0.8, 0.8) is 1.131 although the bounds meet. Scale 2
// doubles the radius to 1, and 1 + 0.5 covers 1.4.
INSTANTIATE_TEST_SUITE_P(
    Shapes, OverlapTest,
    ::testing::Values(
        OverlapCase{"BoxesTouchingAtAnEdge", {Shape::Box, {0, 0, 0}, {1, 1}}, {Shape::Box, {1, 0, 0}, {1, 1}}, true},
        OverlapCase{"BoxesApart", {Shape::Box, {0, 0, 0}, {1, 1}}, {Shape::Box, {1.01f, 0, 0}, {1, 1}}, false},
        OverlapCase{"BoxesMeetInXButNotInY", {Shape::Box, {0, 0, 0}, {1, 1}}, {Shape::Box, {0.2f, 1.5f, 0}, {1, 1}},
                    false},
        OverlapCase{"ScaledBoxReaches", {Shape::Box, {0, 0, 0}, {1, 1}, {3, 1, 1}}, {Shape::Box, {1.9f, 0, 0}, {1, 1}},
                    true},
        OverlapCase{"OffsetMovesTheBoxAway",
                    {Shape::Box, {0, 0, 0}, {1, 1}, Vector3::One(), {-2, 0}},
                    {Shape::Box, {0.9f, 0, 0}, {1, 1}},
                    false},
        OverlapCase{"CirclesWithinTheirRadii", {Shape::Circle, {0, 0, 0}, {0.5f, 0}}, {Shape::Circle, {0.6f, 0.6f, 0}, {0.5f, 0}},
                    true},
        OverlapCase{"CirclesWhoseBoundsMeetButNotTheirRims",
                    {Shape::Circle, {0, 0, 0}, {0.5f, 0}},
                    {Shape::Circle, {0.8f, 0.8f, 0}, {0.5f, 0}},
                    false},
        OverlapCase{"CircleNearABoxCorner",
                    {Shape::Circle, {0.85f, 0.85f, 0}, {0.5f, 0}},
                    {Shape::Box, {0, 0, 0}, {1, 1}},
                    true},  // (0.35, 0.35) from the corner: 0.495 < 0.5
        OverlapCase{"CircleOffABoxCorner",
                    {Shape::Box, {0, 0, 0}, {1, 1}},
                    {Shape::Circle, {0.9f, 0.9f, 0}, {0.5f, 0}},
                    false},  // 0.566 > 0.5
        OverlapCase{"CircleGrowsWithItsScale",
                    {Shape::Circle, {0, 0, 0}, {0.5f, 0}, {2, 2, 1}},
                    {Shape::Box, {1.4f, 0, 0}, {1, 1}},
                    true}),
    [](const ::testing::TestParamInfo<OverlapCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Pellmora::Testing
