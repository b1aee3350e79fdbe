/*
 * Takes a boss through its life in a stepped scene: it is spawned, drops in, bounces and creeps
 * left, is hit by a probe, dies and goes back to the pool. Usually a test calls Begin, then Spawn,
 * which stores the boss that Land, Hit and UntilGone work on, so that order matters. Game time
 * passes as the scene is stepped, and the results are then read from the boss's own fields, the
 * game manager's counts, the score and sound services and the objects in play.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>

#include "tests/gameplay/targets/target_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// A boss placed by the spawner in a scene that stays in Prepare, so no second boss comes by itself. The
// cube is put away: the boss creeps toward it, and the probe does the touching instead.
class BossTest : public ::testing::Test {
 protected:
  void Begin(std::vector<BossLevel> levels, uint64_t seed = 17) {
    // Replacing the scene starts score, counts and pool afresh, which tests that call Begin in a
    // loop rely on. A boss pointer from the previous scene is stale until the next Spawn.
    scene.emplace(seed);
    scene->levels = std::move(levels);
    scene->Start();
    scene->Step();
    scene->Cube().gameObject().SetActive(false);
    probe.emplace(*scene);
    // Parked far to the left, for contacts that must begin while the first probe is still
    // touching.
    second.emplace(*scene, Vector3{-70, 2, 0});
  }
  TargetScene& S() { return *scene; }
  // Goes through the game manager rather than the pool, so the boss is counted in BossCount as in
  // play.
  BossController& Spawn() {
    S().gm->CreateBossObject();
    std::vector<GameObject*> bosses = S().InPlay("Boss");
    EXPECT_FALSE(bosses.empty());
    boss = bosses.back()->GetComponent<BossController>();
    return *boss;
  }
  // Steps until the boss has landed (its creep and push-back run from then on).
  void Land() {
    for (int i = 0; i < 120 && !boss->isMove; ++i) S().Step();
    ASSERT_TRUE(boss->isMove);
  }
  Vector3 At() const { return boss->transform().position(); }
  Color Tint() const { return boss->gameObject().GetComponent<SpriteRenderer>()->color; }
  // Leaving again matters: the next Hit then begins a new contact instead of continuing this one.
  void Hit() { probe->TouchAndLeave(At()); }
  // Steps until the dead boss is back in the pool.
  void UntilGone() {
    for (int i = 0; i < 30 && !boss->gameObject().inPoolStock; ++i) S().Step();
    ASSERT_TRUE(boss->gameObject().inPoolStock);
  }

  std::optional<TargetScene> scene;
  std::optional<Probe> probe, second;
  BossController* boss = nullptr;
};

TEST_F(BossTest, EachHitTintsItRedderUntilTheLastHealPointKillsIt) {
  for (int h : {1, 2, 3, 5}) {
    SCOPED_TRACE(testing::Message() << h << " heal points");
    Begin({{LookId{1}, h}});
    S().gm->coinFrequency = 1;  // every hit that leaves heal points drops a diamond
    S().gm->minCoinDrop = 0;     // and the death drops none, so the two can be told apart
    S().gm->maxCoinDrop = 0;
    Spawn();
    Land();
    EXPECT_EQ(Tint(), (Color{1, 1, 1, 1}));
    for (int k = 1; k < h; ++k) {
      const float x = At().x;
      Hit();
      EXPECT_EQ(Services::Of(S().engine).score.Current(), 2 * k);
      EXPECT_EQ(boss->healPoint, h - k);
      // Green and blue follow the share of heal points left, while red stays at 0.8. With h = 3
      // the first hit gives 0.8 * 2 / 3 = 0.533 and the second 0.267.
      const float gb = 0.8f * static_cast<float>(h - k) / static_cast<float>(h);
      EXPECT_NEAR(Tint().r, 0.8f, 1e-6f);
      EXPECT_NEAR(Tint().g, gb, 1e-6f);
      EXPECT_NEAR(Tint().b, gb, 1e-6f);
      EXPECT_EQ(Tint().a, 1.0f);
      EXPECT_TRUE(boss->isBack);
      // x was read before the touch, and the boss may move a little in the frames the touch takes,
      // hence the wide tolerance.
      EXPECT_NEAR(boss->posX, x + boss->distanceBack, 0.05f);
      S().Step(20);
      EXPECT_EQ(S().gm->BossCount, 1);
    }
    const Color before = Tint();
    Hit();
    EXPECT_EQ(Services::Of(S().engine).score.Current(), 2 * h);
    EXPECT_TRUE(boss->isDie);
    EXPECT_EQ(Tint(), before) << "the killing hit leaves the tint";
    // With more heal points an earlier hit has already set isBack, so only the one-hit boss shows
    // what the killing hit does by itself.
    if (h == 1) {
      EXPECT_FALSE(boss->isBack) << "no push-back on the killing hit";
    }
    EXPECT_EQ(S().gm->BossCount, 0);
    EXPECT_EQ(S().gm->bossesKilled, 1);
    EXPECT_TRUE(S().Cube().TargetList.empty());
    // One play after h hits: with h = 5, the four hits that left heal points added none.
    EXPECT_EQ(Services::Of(S().engine).sound.Plays(SoundId::Hit), 1);
    UntilGone();
    EXPECT_EQ(static_cast<int>(S().InPlay("Diamond").size()), h - 1) << "one drop per hit that left heal points";
  }
}

TEST_F(BossTest, AContactAfterTheKillingOneGivesNothing) {
  Begin({{LookId{2}, 1}});
  S().gm->minCoinDrop = 2;
  S().gm->maxCoinDrop = 2;
  S().gm->coinFrequency = 0;
  Spawn();
  Land();
  probe->Touch(At());
  ASSERT_TRUE(boss->isDie);
  // The first probe has not left, so a new contact has to come from another collider.
  second->Touch(At());
  ASSERT_FALSE(boss->gameObject().inPoolStock) << "the second contact came while the boss waited to leave";
  UntilGone();
  EXPECT_EQ(Services::Of(S().engine).score.Current(), 2);
  EXPECT_EQ(S().gm->BossCount, 0);
  EXPECT_EQ(S().gm->bossesKilled, 1);
  EXPECT_EQ(Services::Of(S().engine).sound.Plays(SoundId::Hit), 1);
  EXPECT_EQ(S().InPlay("Diamond").size(), 2u);
  EXPECT_EQ(S().pool->InStock("Boss"), 2) << "returned once";
}

// The target x is the smaller of the boss's x plus distanceBack and the right edge R minus 0.9.
// From R - 1 with 0.5 that is R - 0.9, not R - 0.5; from R - 5.8 with 20 it is R - 0.9, not R +
// 14.2.
TEST_F(BossTest, APushBackHeadsForItsXButNeverPastTheRightEdgeLessPointNine) {
  struct Case {
    float fromRight;  // where the boss stands when hit, as the right edge minus this
    float distanceBack;
    float stopFromRight;  // where it stops, the same way
  };
  // The first case starts at the right edge - 1 and is stopped by the edge, the second
  // stops at its own x + 0.5, the third would go far past the edge.
  for (const Case c : {Case{1.0f, 0.5f, 0.9f}, Case{5.8f, 0.5f, 5.3f}, Case{5.8f, 20.0f, 0.9f}}) {
    SCOPED_TRACE(testing::Message() << "hit at R - " << c.fromRight << ", back " << c.distanceBack);
    Begin({{LookId{3}, 50}});
    S().gm->coinFrequency = 0;
    Spawn();
    boss->distanceBack = c.distanceBack;
    Land();
    const float r = S().Right();
    Vector3 p = At();
    boss->transform().SetPosition({r - c.fromRight, p.y, 0});
    Hit();
    // The rightmost x is kept because the boss creeps left once the push-back is over, so its
    // final place would not show how far it got.
    float most = At().x;
    for (int i = 0; i < 300 && boss->isBack; ++i) {
      S().Step();
      most = std::max(most, At().x);
    }
    EXPECT_FALSE(boss->isBack);
    EXPECT_GE(most, r - c.stopFromRight - 1e-4f);
    EXPECT_LE(most, r - c.stopFromRight + 2.0f * S().dt + 1e-4f) << "within one step past";
    S().Step(30);
    EXPECT_LT(At().x, most) << "then it creeps left again";
  }
}

TEST_F(BossTest, APushBackThatEndsWhileRisingTurnsIntoAFall) {
  Begin({{LookId{3}, 50}});
  S().gm->coinFrequency = 0;
  Spawn();
  boss->distanceBack = 0.01f;  // over in a step once the shake lets it move
  Land();
  // Waits for a rising boss low in its bounce. Caught below 1.5, one that turns into a fall stays
  // clearly apart from one that goes on up to 4.5.
  for (int i = 0; i < 200 && !(boss->index == 1 && boss->isJump && At().y > 0.5f && At().y < 1.5f); ++i)
    S().Step();
  ASSERT_EQ(boss->index, 1);
  Hit();
  for (int i = 0; i < 20 && boss->isBack; ++i) S().Step();
  ASSERT_FALSE(boss->isBack);
  EXPECT_EQ(boss->index, -1) << "falls from where it is";
  EXPECT_FALSE(boss->isJump);
  float high = At().y;
  for (int i = 0; i < 30 && At().y > 0; ++i) {
    S().Step();
    high = std::max(high, At().y);
  }
  EXPECT_LT(high, 2.5f) << "it never went on up to 4.5";
}

TEST_F(BossTest, ItCreepsLeftToTheLeftEdgePlusAQuarterAndStops) {
  Begin({{LookId{2}, 3}});
  Spawn();
  Land();
  const float limit = S().Left() + 0.25f;
  // The creep covers a tenth of speedHor per second. The boss may cross the limit within its last
  // step, so the lower bound below allows one step past it.
  const float step = boss->speedHor / 10.0f * S().dt;
  float least = At().x;
  for (int i = 0; i < 30 * 30; ++i) {
    S().Step();
    least = std::min(least, At().x);
  }
  EXPECT_LE(least, limit);
  EXPECT_GE(least, limit - step - 1e-4f);
  EXPECT_EQ(At().x, least) << "it stays there";
}

TEST_F(BossTest, ItBouncesBetweenTheGroundAndTopWithItsSquashAndStretch) {
  Begin({{LookId{2}, 3}});
  Spawn();
  Land();
  float low = 10, high = -10, tallest = 0;
  int landings = 0;
  bool wasRising = boss->index == 1;
  for (int i = 0; i < 30 * 10; ++i) {
    S().Step();
    const Vector3 sc = boss->transform().localScale;
    low = std::min(low, At().y);
    high = std::max(high, At().y);
    tallest = std::max(tallest, sc.y);
    EXPECT_NEAR(sc.x + sc.y, 2.0f, 1e-4f) << "width and height trade the same amount";
    EXPECT_EQ(sc.z, 1.0f);
    // index is 1 while rising, so a change to 1 from anything else marks one landing. The count
    // may be off by one either way, since the window can open and close in mid-bounce.
    if (boss->index == 1 && !wasRising) ++landings;
    wasRising = boss->index == 1;
  }
  EXPECT_LE(low, 0.0f);
  EXPECT_GT(low, -0.6f);
  EXPECT_GE(high, 4.5f);
  EXPECT_LT(high, 4.8f);
  EXPECT_LE(tallest, BossController::scaleYLimit + 0.65f * S().dt + 1e-4f);
  EXPECT_GT(tallest, 1.2f);
  EXPECT_GE(landings, 9) << "a bounce lasts about a second";
  EXPECT_LE(landings, 11);
}

TEST_F(BossTest, AHitWhileDroppingInCountsAndItsPushBackWaitsForTheLanding) {
  Begin({{LookId{3}, 50}});
  S().gm->coinFrequency = 0;
  Spawn();
  boss->distanceBack = 0.05f;
  // Land is left out on purpose: the hit has to come while isMove is still false. The target is
  // set at once, but until the landing x may differ from this value only by the shake.
  const float x = At().x;
  Hit();
  EXPECT_EQ(boss->healPoint, 49);
  EXPECT_TRUE(boss->isBack);
  EXPECT_FALSE(boss->isMove);
  while (!boss->isMove) {
    EXPECT_NEAR(At().x, x, BossController::shakeAmplitude + 1e-4f) << "no push-back while dropping in";
    S().Step();
  }
  float most = x;
  for (int i = 0; i < 30; ++i) {
    S().Step();
    most = std::max(most, At().x);
  }
  EXPECT_GE(most, x + 0.05f - 1e-4f);
  EXPECT_LE(most, x + 0.05f + 2.0f * S().dt);
}

TEST_F(BossTest, ABossTakenAgainStartsWhiteWithItsNewLevelAndTheScaleItLeftWith) {
  Begin({{LookId{1}, 1}, {LookId{2}, 2}, {LookId{3}, 3}, {LookId{4}, 4}});
  S().gm->coinFrequency = 0;
  std::array<int, 4> drawn{};
  int repeats = 0, last = -1;
  for (int life = 0; life < 200; ++life) {
    Spawn();
    // Heal points and look differ between the four levels, so a boss that kept anything from its
    // former level would fail these checks.
    const BossLevel& level = boss->bossLevel[static_cast<std::size_t>(boss->point)];
    EXPECT_EQ(boss->healPoint, level.healPoint);
    EXPECT_EQ(boss->gameObject().GetComponent<SpriteRenderer>()->look, level.sprite);
    EXPECT_EQ(Tint(), (Color{1, 1, 1, 1}));
    EXPECT_FALSE(boss->isDie);
    ++drawn[static_cast<std::size_t>(boss->point)];
    repeats += boss->point == last;
    last = boss->point;
    S().Step(life % 7 + 1);  // leave at different points of its bounce
    // Ten tries are more than enough, as the strongest level has four heal points.
    for (int i = 0; i < 10 && !boss->isDie; ++i) Hit();
    ASSERT_TRUE(boss->isDie);
    UntilGone();
    const Vector3 leftWith = boss->transform().localScale;
    BossController* old = boss;
    S().ReturnAll("Diamond");
    // Both bosses of the stock take turns; take the one that just left again.
    while (&Spawn() != old) S().pool->Return(&boss->gameObject());
    EXPECT_EQ(boss->transform().localScale, leftWith);
    S().pool->Return(&boss->gameObject());
    // The bosses returned by hand never died, so the count is put back by hand too.
    S().gm->BossCount = 0;
  }
  // Both sides are doubled, so 0.15 allows 0.075 around a share of a quarter: each level must come
  // 35 to 65 times in 200 lives.
  for (int n : drawn) EXPECT_NEAR(n / 200.0 * 2, 1.0 / 4 * 2, 0.15);
  EXPECT_GT(repeats, 0) << "the same level can come twice in a row";
}

TEST_F(BossTest, TheDeadBossScattersAFreshlyDrawnNumberOfDiamonds) {
  struct Case {
    int least, most;
    std::array<double, 6> share;  // of 0 .. 5 diamonds
  };
  // The shares for 3 to 5 fit a limit drawn again before each further diamond. Three always come;
  // a fourth needs a draw above 3, so stopping there has 1/3. A fifth needs a 5, so stopping at
  // four has 2/3 * 2/3 = 4/9, and 2/9 remain. A single draw per death would give 1/3 each.
  const Case cases[] = {
      {3, 5, {0, 0, 0, 1.0 / 3, 4.0 / 9, 2.0 / 9}},
      {0, 0, {1, 0, 0, 0, 0, 0}},
      {1, 1, {0, 1, 0, 0, 0, 0}},
      {4, 4, {0, 0, 0, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "drop " << c.least << " to " << c.most);
    Begin({{LookId{2}, 1}}, 1000 + static_cast<uint64_t>(c.least * 10 + c.most));
    S().gm->coinFrequency = 0;
    S().gm->minCoinDrop = c.least;
    S().gm->maxCoinDrop = c.most;
    // A fixed number leaves nothing to chance, so 50 deaths do. The random case needs many more
    // for its shares to settle within 0.04.
    const int deaths = c.least == c.most ? 50 : 1800;
    std::array<int, 6> count{};
    bool anyZ = false;
    for (int d = 0; d < deaths; ++d) {
      Spawn();
      probe->Touch(At());  // during the drop-in: a contact counts from the take on
      probe->Leave();
      Vector3 lastSeen = At();
      while (!boss->gameObject().inPoolStock) {
        // Read before each step, so it ends as the place the boss had just before the step in
        // which it left. The extra 0.5 in the distance check covers its move in that step.
        lastSeen = At();
        S().Step();
      }
      std::vector<GameObject*> diamonds = S().InPlay("Diamond");
      // Guards the index into count, which has room for 0 to 5 diamonds.
      ASSERT_LT(diamonds.size(), count.size());
      ++count[diamonds.size()];
      for (GameObject* g : diamonds) {
        const Vector3 off = g->transform.position() - lastSeen;
        EXPECT_LE(std::sqrt(off.SqrMagnitude()), 1.0f + 0.5f) << "scattered around the boss";
        anyZ = anyZ || g->transform.position().z != 0;
      }
      S().ReturnAll("Diamond");
    }
    for (std::size_t n = 0; n < count.size(); ++n) EXPECT_NEAR(count[n] / double(deaths), c.share[n], 0.04) << n;
    EXPECT_TRUE(anyZ || c.most == 0) << "the scatter is a point in the unit sphere, z included";
  }
}

TEST_F(BossTest, AnEmptyDiamondStockStillEndsTheDeath) {
  // The stock has no "Diamond" entry and must be given when the scene is built, so the setup of
  // Begin is repeated here. second stays empty in this test.
  std::vector<ObjectPool::StockEntry> stock{{"Boss", 2}, {"StoneColumn", 2}};
  scene.emplace(5, stock);
  scene->levels = {{LookId{2}, 1}};
  scene->Start();
  scene->Step();
  scene->Cube().gameObject().SetActive(false);
  probe.emplace(*scene);
  Spawn();
  probe->Touch(At());
  UntilGone();
  EXPECT_EQ(S().gm->BossCount, 0);
}

}  // namespace
}  // namespace Pellmora::Testing
