// The course as the game's own scene file builds it: its templates' sizes fit the course's bands, its
// stock covers a long run, and a frame of mode 0 allocates nothing once under way.
#include <gtest/gtest.h>

#include <cmath>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "app/run/game_scene.h"
#include "app/run/runner.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/score_keeper.h"
#include "platform/services/sound_player.h"
#include "tests/gameplay/course/column_survey.h"
#include "tests/platform/engine/heap_counter.h"

namespace Pellmora::Testing {
namespace {

const SceneLoad& GameScene() {
  static const SceneLoad load = LoadGameScene();
  return load;
}

class GameSceneCourse : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(GameScene().scene) << GameScene().error;
    runner.emplace(*GameScene().scene);
    runner->Build(21);
  }
  PlayerController* Cube() {
    GameObject* o = runner->engine().FindWithTag("Player");
    return o ? o->GetComponent<PlayerController>() : nullptr;
  }
  // The cube rides an endless super chain from stop point to stop point, unharmed, once there are two.
  void RideStep() {
    PlayerController* cube = Cube();
    if (cube->MileStoneList.size() >= 2) {
      cube->IsSuper = true;
      cube->StepDash = 1 << 30;  // a super power-up picked up on the way sets its own 8; keep riding
    }
    runner->Step();
  }

  std::optional<Runner> runner;
};

bool IsHazard(const std::string& type) {
  return type == "Stone" || type == "StoneColumn" || type == "Chain" || type == "FloatStone" || type == "BarGroup";
}

TEST_F(GameSceneCourse, ALongRideKeepsEveryPooledObjectInStockOrInPlayAndCountsItsColumns) {
  runner->PressButton(ModeButton(0));
  float lastColumn = RunState::Of(runner->engine()).mileStones;
  int columns = 0;
  std::size_t mostColumns = 0;
  for (int frame = 1; frame <= 20000; ++frame) {
    RideStep();
    ASSERT_FALSE(Cube()->IsDie()) << "frame " << frame;
    if (RunState::Of(runner->engine()).mileStones != lastColumn) {
      const float gap = RunState::Of(runner->engine()).mileStones - lastColumn;
      // Far along the course a float x carries rounding: 4 or 5 within a hair.
      ASSERT_TRUE(std::abs(gap - 4) < 1e-3f || std::abs(gap - 5) < 1e-3f) << "frame " << frame << ": " << gap;
      lastColumn = RunState::Of(runner->engine()).mileStones;
      ++columns;
    }
    const float cx = Cube()->transform().position().x;
    std::set<float> columnXs;
    std::map<std::string, int> inPlay;
    bool bad = false;
    ObjectPool::In(runner->engine())->ForEachOwned([&](const std::string& type, GameObject* o) {
      if (o->inPoolStock == o->activeInHierarchy()) {
        ADD_FAILURE() << type << " is " << (o->inPoolStock ? "both in stock and in play" : "neither");
        bad = true;
      }
      if (o->inPoolStock || !IsHazard(type)) return;
      const float x = o->transform.position().x;
      ++inPlay[type];
      columnXs.insert(x);
      if (cx - x > 6.0f || x > RunState::Of(runner->engine()).mileStones) {
        ADD_FAILURE() << type << " at x = " << x << ", the cube at " << cx;
        bad = true;
      }
    });
    for (auto& [type, n] : inPlay)
      if (n >= ObjectPool::In(runner->engine())->Owned(type)) {
        ADD_FAILURE() << "the stock of " << type << " ran dry";
        bad = true;
      }
    ASSERT_FALSE(bad) << "frame " << frame;
    mostColumns = std::max(mostColumns, columnXs.size());
  }
  EXPECT_GT(columns, 2500);
  EXPECT_LE(mostColumns, 4u) << "columns out at once";
  const RunSummary summary = runner->Summary();
  EXPECT_EQ(summary.counts[0], columns) << summary.Line();
  EXPECT_NE(summary.Line().find(" columns=" + std::to_string(columns)), std::string::npos) << summary.Line();
}

TEST_F(GameSceneCourse, SteadyFramesOfModeZeroAllocateNothing) {
  runner->PressButton(ModeButton(0));
  for (int i = 0; i < 3000; ++i) RideStep();  // warm-up: every kind of column, pickup and effect has come by
  const int columnsBefore = GameManager::In(runner->engine())->columnsPlaced;
  const std::uint64_t before = HeapAllocations();
  for (int i = 0; i < 3000; ++i) RideStep();
  EXPECT_EQ(HeapAllocations() - before, 0u) << "heap allocations in 3000 frames of mode 0";
  EXPECT_GT(GameManager::In(runner->engine())->columnsPlaced - columnsBefore, 300) << "the course kept being built";
  EXPECT_FALSE(Cube()->IsDie());
}

// A cube-sized box anywhere in a column's free band touches none of its pieces, and half a unit past
// either end of the band it touches the piece that bounds it. Bar groups move through their band, so
// they are left out.
TEST_F(GameSceneCourse, TheCubeFitsEveryBandAndTheBandIsNoWiderThanThePieces) {
  auto* cubeBox = dynamic_cast<const BoxCollider*>(Cube()->gameObject().GetComponent<Collider>());
  ASSERT_NE(cubeBox, nullptr);
  GameObject* probe = runner->engine().CreateObject("Probe");
  probe->AddComponent<BoxCollider>()->size = cubeBox->size;
  const Collider& box = *probe->GetComponent<Collider>();
  ColumnSurvey survey{runner->engine()};
  RunState::Of(runner->engine()).mileStones = 20;
  auto touches = [&](const Column& c, float y, const Piece** hit) {
    probe->transform.SetPosition({c.x, y, 0});
    for (const auto* list : {&c.obstacles, &c.chains})
      for (const Piece& p : *list) {
        std::vector<GameObject*> parts{p.object};
        for (GameObject* child : p.object->children()) parts.push_back(child);
        for (GameObject* part : parts)
          if (const Collider* col = part->GetComponent<Collider>(); col && col->enabled && box.Overlaps(*col)) {
            if (hit) *hit = &p;
            return true;
          }
      }
    return false;
  };
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    Column c = survey.Next(false, true);
    if (std::any_of(c.obstacles.begin(), c.obstacles.end(), [](const Piece& p) { return p.type == "BarGroup"; })) {
      survey.ReturnAll(c);
      continue;
    }
    ++checked;
    SCOPED_TRACE(c.obstacles.back().type + " at " + std::to_string(c.obstacles.back().at.y) + ", band [" +
                 std::to_string(c.minY) + ", " + std::to_string(c.maxY) + "]");
    for (float t : {0.0f, 0.5f, 1.0f})
      EXPECT_FALSE(touches(c, c.minY + (c.maxY - c.minY) * t, nullptr)) << "at " << t << " of the band";
    const Piece& top = c.obstacles.back();
    const Piece& bottom = c.obstacles.front();
    const Piece* hit = nullptr;
    if (top.at.y > 0) {
      EXPECT_TRUE(touches(c, c.maxY + 0.5f, &hit) && hit->object == top.object) << "above the band";
    }
    if (bottom.at.y <= 0 && bottom.type != "BarGroup") {
      hit = nullptr;
      EXPECT_TRUE(touches(c, c.minY - 0.5f, &hit) && hit->object == bottom.object) << "below the band";
    }
    survey.ReturnAll(c);
  }
  EXPECT_GT(checked, 2000);
}

}  // namespace
}  // namespace Pellmora::Testing
