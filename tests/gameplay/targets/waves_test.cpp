/*
 * Tests how waves of sheets and bosses come into play, and that the counters on gm agree with the
 * objects really in the scene. The SheetWaves tests call CreateSheetObject themselves, and
 * SurveyWaves gathers sizes, slots and shares over many waves for two of them. The SheetWavePlay
 * and BossWaves tests start a mode with Play instead and let the frames place the waves, so they
 * check timing and counting. Each scene is started before a wave is placed in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "tests/gameplay/targets/target_scene.h"

namespace Pellmora::Testing {
namespace {

// What one wave put on the screen, read the moment it was placed.
struct WaveSurvey {
  int waves = 0;
  // Indexed by the wave's size itself, so sizes 1 to 3 need four entries; 0 is not a size a wave
  // may have here.
  std::array<int, 4> bySize{};
  std::array<int, 3> singleSlot{};  // waves of one: which slot
  int sheets = 0;
  int moving = 0;
};

// Positions read back through the pool's container carry rounding.
int SlotOf(const std::array<float, 3>& slots, float x) {
  // The slots are 1 apart and the tolerance is 1e-4, so at most one slot can match; -1 means that
  // x lies on none of them.
  for (std::size_t i = 0; i < slots.size(); ++i)
    if (std::fabs(slots[i] - x) < 1e-4f) return static_cast<int>(i);
  return -1;
}

float Distance(Vector3 a, Vector3 b) { return std::sqrt((a - b).SqrMagnitude()); }

// Places `waves` waves straight through the spawner and checks each as it stands; then sends the wave back
// to the pool the way broken sheets go, so that the next one has the whole stock.
WaveSurvey SurveyWaves(TargetScene& s, int waves) {
  WaveSurvey out;
  const float r = s.Right();
  const std::array<float, 3> slots{r - 3, r - 2, r - 1};
  for (int w = 0; w < waves; ++w) {
    s.gm->CreateSheetObject();
    std::vector<GameObject*> sheets = s.SheetsInPlay();
    const int n = static_cast<int>(sheets.size());
    // The counter has to match this wave alone, although earlier waves were placed and returned
    // before it.
    EXPECT_EQ(n, s.gm->SheetCount);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
    ++out.waves;
    ++out.bySize[static_cast<std::size_t>(n)];
    std::vector<float> xs;
    for (GameObject* o : sheets) {
      const Vector3 p = o->transform.position();
      const auto* sheet = o->GetComponent<SheetController>();
      EXPECT_NEAR(p.y, 7.5f, 1e-4f);
      EXPECT_NEAR(p.z, 0.0f, 1e-4f);
      const int slot = SlotOf(slots, p.x);
      EXPECT_GE(slot, 0) << "x " << p.x << " is not a slot";
      // Keeps the slot's own value rather than p.x, so that the exact float comparisons below hold
      // despite rounding. An x on no slot has already failed the check above; max turns its -1
      // into a valid index so that the survey can go on.
      xs.push_back(slots[static_cast<std::size_t>(std::max(slot, 0))]);
      EXPECT_GE(sheet->posY, 0.5f);
      EXPECT_LE(sheet->posY, 4.5f);
      ++out.sheets;
      if (sheet->isMove) {
        ++out.moving;
        EXPECT_TRUE(o->children().empty()) << "a moving sheet carries no chain";
      } else {
        EXPECT_EQ(o->children().size(), 1u) << "a still sheet hangs on exactly one chain";
        for (GameObject* c : o->children()) {
          EXPECT_EQ(c->name, "Chain");
          EXPECT_NEAR(Distance(c->transform.position(), {p.x, p.y + 1.0f, 0}), 0.0f, 1e-4f);
        }
      }
    }
    // Sorting puts equal slots side by side, where adjacent_find can see them, and gives a full
    // wave the same order as the slots it is compared with.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << "two sheets of a wave share a slot";
    if (n == 1) ++out.singleSlot[static_cast<std::size_t>(SlotOf(slots, xs[0]))];
    if (n == 3) {
      EXPECT_EQ(xs, std::vector<float>(slots.begin(), slots.end())) << "a wave of three fills every slot";
    }
    s.ReturnAll("Chain");
    s.ReturnAll("ShortSheet");
    s.ReturnAll("LongSheet");
  }
  return out;
}

TEST(SheetWaves, SizesAreUniformSlotsDistinctAndStillSheetsHangOnOneChain) {
  TargetScene s(2024);
  s.Start();
  s.Step();
  const int waves = 1500;
  WaveSurvey survey = SurveyWaves(s, waves);
  // About 500 waves of each size are expected; 0.04 of 1500 allows 60 more or fewer.
  for (int size = 1; size <= 3; ++size)
    EXPECT_NEAR(survey.bySize[static_cast<std::size_t>(size)] / double(waves), 1.0 / 3, 0.04) << "size " << size;
  const int singles = survey.bySize[1];
  // Only the waves of one count here, about 500 of the 1500, so the smaller sample gets a wider
  // tolerance: 0.07 of 500 is 35 waves.
  for (int slot = 0; slot < 3; ++slot)
    EXPECT_NEAR(survey.singleSlot[static_cast<std::size_t>(slot)] / double(singles), 1.0 / 3, 0.07)
        << "a wave of one picks slot " << slot;
  // This also shows that Start and Step placed no wave of their own before the survey.
  EXPECT_EQ(s.gm->wavesPlaced, waves);
}

TEST(SheetWaves, MoveSheetFrequencySetsTheShareOfMovingSheets) {
  struct Case {
    float frequency;
    double share;
  };
  // The share is taken over sheets, not waves: 600 waves of two sheets on average give about 1200
  // sheets, so 0.04 allows some 48 either way.
  for (const Case c : {Case{0.5f, 0.5}, Case{0.2f, 0.2}, Case{1.0f, 1.0}, Case{-1.0f, 0.0}}) {
    TargetScene s(11);
    s.Start();
    s.Step();
    s.gm->moveSheetFrequency = c.frequency;
    WaveSurvey survey = SurveyWaves(s, 600);
    EXPECT_NEAR(survey.moving / double(survey.sheets), c.share, 0.04) << "moveSheetFrequency " << c.frequency;
  }
}

TEST(SheetWaves, AChainFollowsItsSheetDownAndHangsOneAboveIt) {
  TargetScene s(5);
  s.Start();
  s.Step();
  s.gm->moveSheetFrequency = -1;  // every sheet still
  s.gm->CreateSheetObject();
  std::vector<GameObject*> sheets = s.SheetsInPlay();
  ASSERT_FALSE(sheets.empty());
  // The chain is checked after every frame and not only at rest, so one that lagged a frame behind
  // its falling sheet would fail. The longest fall is from 7.5 to 0.5.
  for (int frame = 0; frame < 40; ++frame) {
    s.Step();
    for (GameObject* o : sheets) {
      ASSERT_EQ(o->children().size(), 1u);
      const Vector3 p = o->transform.position();
      const Vector3 c = o->children()[0]->transform.position();
      EXPECT_NEAR(c.x, p.x, 1e-4f);
      EXPECT_NEAR(c.y, p.y + 1.0f, 1e-4f) << "frame " << frame;
    }
  }
  for (GameObject* o : sheets) EXPECT_NEAR(o->transform.position().y, o->GetComponent<SheetController>()->posY, 1e-4f);
}

// A scene in mode 1, played the way the menu starts it, with a probe that breaks the sheets.
class SheetWavePlay : public ::testing::Test {
 protected:
  // The probe has to exist before Play, since building it clears the objects. The last Step lets
  // the first wave arrive, so each test body begins with sheets in play.
  void SetUp() override {
    s.Start();
    probe.emplace(s);
    s.Play(1);
    s.Step();
  }
  // Touches every unbroken sheet of the wave until it breaks, but leaves `spare` of them standing.
  void BreakAllBut(std::size_t spare) {
    std::vector<GameObject*> sheets = s.SheetsInPlay();
    for (std::size_t i = spare; i < sheets.size(); ++i) {
      auto* sheet = sheets[i]->GetComponent<SheetController>();
      // Ten touches are the limit, so a sheet that does not break fails the assertion below
      // instead of looping for ever.
      for (int touch = 0; touch < 10 && !sheet->IsBroken(); ++touch)
        probe->TouchAndLeave(sheets[i]->transform.position());
      ASSERT_TRUE(sheet->IsBroken());
    }
  }
  TargetScene s{3};
  std::optional<Probe> probe;  // made after the scene: building it clears every object
};

TEST_F(SheetWavePlay, TheFirstWaveComesAtOnceAndNoOtherWhileASheetStands) {
  EXPECT_EQ(s.gm->wavesPlaced, 1);
  const int size = s.gm->SheetCount;
  ASSERT_EQ(static_cast<int>(s.SheetsInPlay().size()), size);
  s.Step(300);
  EXPECT_EQ(s.gm->wavesPlaced, 1) << "ten seconds without a hit bring no new wave";
  EXPECT_EQ(s.gm->SheetCount, size);

  BreakAllBut(1);
  EXPECT_EQ(s.gm->SheetCount, 1);
  s.Step(60);
  EXPECT_EQ(s.gm->wavesPlaced, 1) << "one sheet still stands";
  EXPECT_EQ(s.SheetsInPlay().size(), 1u);

  BreakAllBut(0);
  // No Step stands between the last break and this check, so the new wave must be there by the
  // time TouchAndLeave returns.
  EXPECT_EQ(s.gm->wavesPlaced, 2) << "the frame after the last break brings the next wave";
  EXPECT_GE(s.gm->SheetCount, 1);
  // The first wave was broken in two goes, size - 1 sheets and then the last: a wave of three
  // gives 2 + 1 = 3.
  EXPECT_EQ(s.gm->sheetsBroken, size);
}

TEST_F(SheetWavePlay, WavesNeverCountASheetThePoolCouldNotGive) {
  // Only one sheet in the whole stock: every wave is that sheet or nothing.
  TargetScene starved(9, {{"ShortSheet", 1}, {"Chain", 1}, {"Gear", 2}, {"Diamond", 2}, {"StoneColumn", 2}});
  starved.Start();
  starved.Play(1);
  Probe p(starved);
  for (int round = 0; round < 20; ++round) {
    starved.Step();
    std::vector<GameObject*> sheets = starved.SheetsInPlay();
    // The spawner may want up to three sheets but can get one at most, so the counter must hold
    // what was placed and not what was asked for. Zero sheets is a valid round too.
    ASSERT_EQ(static_cast<int>(sheets.size()), starved.gm->SheetCount) << "round " << round;
    for (GameObject* o : sheets) {
      auto* sheet = o->GetComponent<SheetController>();
      for (int touch = 0; touch < 10 && !sheet->IsBroken(); ++touch) p.TouchAndLeave(o->transform.position());
      ASSERT_TRUE(sheet->IsBroken());
    }
    starved.Step(3);
  }
  // A counted wave is exactly one sheet here, either broken or still standing: 18 waves with one
  // standing means 17 broken. A wave that got nothing must therefore stay out of wavesPlaced.
  EXPECT_EQ(starved.gm->wavesPlaced - starved.gm->SheetCount, starved.gm->sheetsBroken);
  // Rounds without a sheet are allowed, but they must not stop later waves from coming.
  EXPECT_GE(starved.gm->wavesPlaced, 15);
}

TEST(BossWaves, ABossIsPlacedCountedAndTargetedOncePerSpawn) {
  TargetScene s(4);
  s.Start();
  s.Play(2);
  s.Step();
  std::vector<GameObject*> bosses = s.InPlay("Boss");
  ASSERT_EQ(bosses.size(), 1u);
  EXPECT_NEAR(Distance(bosses[0]->transform.position(), {s.Right() - 1, 7.5f, 0}), 0.0f, 1e-4f);
  EXPECT_EQ(s.gm->BossCount, 1);
  ASSERT_EQ(s.Cube().TargetList.size(), 1u);
  // The list holds the address of the boss's own transform, so identity is compared and not
  // position.
  EXPECT_EQ(s.Cube().TargetList[0], &bosses[0]->transform);
  s.Step(90);
  EXPECT_EQ(s.gm->bossesPlaced, 1) << "no second boss while the first lives";
  EXPECT_EQ(s.Cube().TargetList.size(), 1u);
}

TEST(BossWaves, AnEmptyBossStockCountsNothingAndTheNextFrameTriesAgain) {
  TargetScene s(4, {{"Diamond", 4}, {"StoneColumn", 2}});
  s.Start();
  s.Play(2);
  // Several frames rather than one, so that repeated failures must not add up in the counters
  // either.
  s.Step(5);
  EXPECT_EQ(s.gm->BossCount, 0);
  EXPECT_EQ(s.gm->bossesPlaced, 0);
  EXPECT_TRUE(s.Cube().TargetList.empty());
}

}  // namespace
}  // namespace Pellmora::Testing
