#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tests/gameplay/targets/target_scene.h"
#include "platform/services/services.h"

namespace Pellmora::Testing {
namespace {

// Sheets taken from the pool one at a time and placed as the spawner places them, in a scene that stays
// in Prepare so no wave joins in. A probe tagged "Player" does the touching.
class SheetTest : public ::testing::Test {
 protected:
  void Begin(std::vector<LookId> looks = {{1}, {2}, {3}}) {
    s.sheetLooks = std::move(looks);
    s.Start();
    s.Step();
    probe.emplace(s);
  }
  SheetController& Take(Vector3 at = {8, 7.5f, 0}, float posY = 2.0f, bool move = false,
                        const char* type = "ShortSheet") {
    GameObject* o = s.pool->Take(type);
    EXPECT_NE(o, nullptr);
    o->transform.SetPosition(at);
    auto* sheet = o->GetComponent<SheetController>();
    sheet->posY = posY;
    sheet->isMove = move;
    return *sheet;
  }
  // Takes sheets until one comes out with `hp` heal points (the draw is the sheet's own).
  SheetController& TakeWith(int hp, float posY = 2.0f, bool move = false) {
    for (int tries = 0; tries < 200; ++tries) {
      SheetController& sheet = Take({8, 7.5f, 0}, posY, move);
      if (sheet.healPoint == hp) return sheet;
      s.pool->Return(&sheet.gameObject());
    }
    ADD_FAILURE() << "no sheet with " << hp << " heal points";
    return Take();
  }
  // Steps until the sheet's fall is over (or two seconds have passed).
  void Settle(const SheetController& sheet) {
    for (int i = 0; i < 60 && sheet.transform().position().y != sheet.posY; ++i) s.Step();
    s.Step();
  }
  Vector3 At(const SheetController& sheet) const { return sheet.transform().position(); }
  int64_t Score() const { return Services::Of(s.engine).score.Current(); }

  TargetScene s{21};
  std::optional<Probe> probe;
};

TEST_F(SheetTest, HealPointsAreDrawnOverTheWholeStateListAndShowTheirLook) {
  for (int n : {1, 2, 4}) {
    SCOPED_TRACE(n);
    TargetScene t(100 + static_cast<uint64_t>(n));
    t.sheetLooks.clear();
    for (int k = 0; k < n; ++k) t.sheetLooks.push_back({k});
    t.Start();
    std::vector<int> seen(static_cast<std::size_t>(n) + 1, 0);
    const int takes = 600;
    for (int i = 0; i < takes; ++i) {
      GameObject* o = t.pool->Take("LongSheet");
      ASSERT_NE(o, nullptr);
      const int hp = o->GetComponent<SheetController>()->healPoint;
      ASSERT_GE(hp, 1);
      ASSERT_LE(hp, n);
      ++seen[static_cast<std::size_t>(hp)];
      EXPECT_EQ(o->GetComponent<SpriteRenderer>()->look, LookId{hp - 1});
      t.pool->Return(o);
    }
    for (int hp = 1; hp <= n; ++hp) EXPECT_NEAR(seen[static_cast<std::size_t>(hp)] / double(takes), 1.0 / n, 0.06);
  }
}

TEST_F(SheetTest, ASheetBreaksAtTheContactThatTakesItsLastHealPoint) {
  for (int hp : {1, 2, 3}) {
    SCOPED_TRACE(hp);
    TargetScene t(7 + static_cast<uint64_t>(hp));
    t.Start();
    t.Step();
    Probe p(t);
    GameObject* o = nullptr;
    SheetController* sheet = nullptr;
    for (int tries = 0; tries < 100 && !(sheet && sheet->healPoint == hp); ++tries) {
      if (o) t.pool->Return(o);
      o = t.pool->Take("ShortSheet");
      o->transform.SetPosition({8, 7.5f, 0});
      sheet = o->GetComponent<SheetController>();
      sheet->posY = 2.0f;
      sheet->isMove = false;
    }
    ASSERT_EQ(sheet->healPoint, hp);
    t.gm->SheetCount = 1;
    t.Step(30);
    const Vector3 rest = o->transform.position();
    ASSERT_EQ(rest.y, 2.0f);
    ASSERT_EQ(t.Cube().TargetList.size(), 1u);
    for (int k = 1; k < hp; ++k) {
      p.Touch(rest);
      EXPECT_EQ(Services::Of(t.engine).score.Current(), 2 * k);
      EXPECT_EQ(sheet->healPoint, hp - k);
      EXPECT_EQ(o->GetComponent<SpriteRenderer>()->look, t.sheetLooks[static_cast<std::size_t>(hp - k - 1)]);
      EXPECT_NE(o->transform.position(), rest) << "a hit that leaves heal points shakes the sheet";
      EXPECT_EQ(t.gm->SheetCount, 1);
      p.Leave();
      t.Step(5);
      EXPECT_EQ(o->transform.position(), rest) << "the shake ends where it began";
    }
    p.Touch(rest);
    EXPECT_EQ(Services::Of(t.engine).score.Current(), 2 * hp) << "the breaking contact gives 2 points too";
    EXPECT_EQ(t.gm->SheetCount, 0) << "counted down at the breaking contact, before the sheet leaves";
    EXPECT_EQ(t.gm->sheetsBroken, 1);
    EXPECT_TRUE(t.Cube().TargetList.empty());
    EXPECT_EQ(o->transform.position(), rest) << "the breaking contact does not shake";
    EXPECT_FALSE(o->inPoolStock);
    t.Step(2);
    EXPECT_TRUE(o->inPoolStock) << "the sheet leaves 0.05 s after it broke";
  }
}

TEST_F(SheetTest, ContactsAfterTheBreakChangeNothing) {
  Begin({LookId{9}});
  s.gm->coinFrequency = 1;  // every break drops a diamond, so a second drop would show
  Probe second(s, {-70, 2, 0});
  SheetController& sheet = Take();
  s.gm->SheetCount = 1;
  Settle(sheet);
  const int inStock = s.pool->InStock("ShortSheet");
  probe->Touch(At(sheet));
  ASSERT_TRUE(sheet.IsBroken());
  second.Touch(At(sheet));
  ASSERT_FALSE(sheet.gameObject().inPoolStock) << "the second contact came while the sheet waited to leave";
  s.Step(5);
  EXPECT_EQ(Score(), 2);
  EXPECT_EQ(s.gm->SheetCount, 0);
  EXPECT_EQ(s.gm->sheetsBroken, 1);
  EXPECT_EQ(s.InPlay("Diamond").size(), 1u) << "one drop roll";
  EXPECT_EQ(s.InPlay("SheetEfx").size(), 1u);
  EXPECT_EQ(s.pool->InStock("ShortSheet"), inStock + 1) << "returned once";
}

TEST_F(SheetTest, ContactsThatDoNotCountLeaveTheSheetAsItWas) {
  struct Case {
    const char* name;
    bool cubeDead;
    const char* tag;
  };
  for (const Case c : {Case{"the cube is dead", true, "Player"}, Case{"another tag", false, "Diamond"}}) {
    SCOPED_TRACE(c.name);
    TargetScene t(3);
    t.Start();
    t.Step();
    Probe p(t);
    p.box->tag = c.tag;
    GameObject* o = t.pool->Take("ShortSheet");
    o->transform.SetPosition({8, 7.5f, 0});
    auto* sheet = o->GetComponent<SheetController>();
    sheet->posY = 3.0f;
    t.Step(30);
    if (c.cubeDead) t.Cube().Die();
    const int hp = sheet->healPoint;
    const LookId look = o->GetComponent<SpriteRenderer>()->look;
    const Vector3 rest = o->transform.position();
    p.Touch(rest);
    EXPECT_EQ(Services::Of(t.engine).score.Current(), 0);
    EXPECT_EQ(sheet->healPoint, hp);
    EXPECT_EQ(o->GetComponent<SpriteRenderer>()->look, look);
    EXPECT_EQ(o->transform.position(), rest) << "no shake";
  }
}

TEST_F(SheetTest, TheFallEndsExactlyAtPosYAndAMovingSheetThenMoves) {
  struct Case {
    float posY;
    bool move;
    int firstStep;  // +1 up, -1 down, 0 still
  };
  const Case cases[] = {{0.5f, false, 0}, {2.25f, false, 0}, {4.5f, false, 0},
                        {0.5f, true, +1}, {2.25f, true, -1}, {4.5f, true, -1}};
  Begin();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "posY " << c.posY << (c.move ? " moving" : " still"));
    SheetController& sheet = Take({8, 7.5f, 0}, c.posY, c.move);
    int firstMove = 0, moves = 0, atRest = 0;
    float last = At(sheet).y;
    for (int frame = 1; frame <= 30 && !atRest; ++frame) {
      s.Step();
      const float y = At(sheet).y;
      if (y != last && !firstMove) firstMove = frame;
      if (y != last) ++moves;
      EXPECT_EQ(s.Cube().TargetList.size(), firstMove ? 1u : 0u) << "a target from the moment it falls";
      EXPECT_LE(y, last);
      EXPECT_GE(y, c.posY);
      if (y == c.posY) atRest = frame;
      last = y;
    }
    EXPECT_EQ(firstMove, 6) << "the fall waits 0.2 s";
    EXPECT_EQ(At(sheet).y, c.posY);
    EXPECT_GE(moves, 12);
    EXPECT_LE(moves, 13) << "0.4 s whatever the height";
    s.Step(2);
    const float dy = At(sheet).y - c.posY;
    EXPECT_EQ(dy > 0 ? 1 : dy < 0 ? -1 : 0, c.firstStep);
    s.Cube().TargetList.clear();
    for (GameObject* g : s.InPlay("Gear")) s.pool->Return(g);
    s.pool->Return(&sheet.gameObject());
  }
}

// A hit while the sheet falls shakes it around the height it was hit at; the fall still ends at posY,
// whether the shake is over by then or its jitter dips below posY while the fall runs out.
TEST_F(SheetTest, ASheetHitWhileItFallsStillComesToRestAtPosY) {
  const float posY = 2.0f;
  Begin();
  for (bool move : {false, true}) {
    for (int intoFall : {1, 3, 5, 7, 9, 10, 11}) {
      SCOPED_TRACE(testing::Message() << (move ? "moving" : "still") << ", hit " << intoFall << " frames into the fall");
      SheetController& sheet = TakeWith(3, posY, move);
      s.Step(5 + intoFall);  // the fall begins in the 6th frame
      ASSERT_GT(At(sheet).y, posY) << "still falling when hit";
      probe->TouchAndLeave(At(sheet));
      ASSERT_EQ(sheet.healPoint, 2) << "hit once";
      if (!move) {
        s.Step(30);
        EXPECT_EQ(At(sheet).y, posY);
        EXPECT_EQ(At(sheet).x, 8.0f) << "the shake is over";
      } else {
        // It moves down from posY in whole steps and turns at the first one at or below minY, so that
        // turning point tells where the descent began.
        const float step = sheet.speedVer * s.dt;
        const float turn = posY - std::ceil((posY - sheet.minY) / step - 1e-3f) * step;
        float low = 10;
        for (int frame = 0; frame < 60; ++frame, s.Step()) low = std::min(low, At(sheet).y);
        EXPECT_NEAR(low, turn, 1e-3f) << "went down from " << low + (posY - turn);
      }
      for (GameObject* g : s.InPlay("Gear")) s.pool->Return(g);
      s.Cube().TargetList.clear();
      s.pool->Return(&sheet.gameObject());
    }
  }
}

// In slow motion the fall's last step before a high posY is shorter than the shake's reach, so a hit
// there can jitter the sheet below posY while the fall runs out: the shake must still end at posY.
TEST_F(SheetTest, AHitJustAbovePosYInSlowMotionStillEndsAtPosY) {
  const float posY = 4.5f;
  Begin();
  s.engine.SetTimeScale(0.5f);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    SheetController& sheet = TakeWith(3, posY, false);
    // 0.4 s of the fall is 24 steps of 0.125 at half speed. The touch's frame takes one more step before
    // its contact begins, so touching at 0.25 above posY starts the shake 0.125 above it.
    for (int frame = 0; frame < 60 && At(sheet).y > posY + 0.25f + 1e-4f; ++frame) s.Step();
    ASSERT_GT(At(sheet).y, posY + 0.25f - 1e-4f);
    probe->Touch(At(sheet));
    ASSERT_GT(sheet.originalPos.y, posY) << "the shake began above posY";
    ASSERT_LT(sheet.originalPos.y, posY + SheetController::shakeAmplitude);
    probe->Leave();
    s.Step(30);
    EXPECT_EQ(At(sheet).y, posY);
    s.Cube().TargetList.clear();
    s.pool->Return(&sheet.gameObject());
  }
}

// A second hit while the first hit's shake still runs: the sheet must come to rest where it hung before
// the first, not where the jitter had it when the second began.
TEST_F(SheetTest, TwoHitsInQuickSuccessionLeaveTheSheetWhereItHung) {
  Begin();
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    SheetController& sheet = TakeWith(3);
    Settle(sheet);
    const Vector3 hung = At(sheet);
    probe->Touch(hung);  // the first shake begins
    probe->Leave();
    probe->Touch(hung);  // two frames on: the first shake (0.1 s) still runs
    ASSERT_EQ(sheet.healPoint, 1) << "both touches hit";
    probe->Leave();
    s.Step(10);
    EXPECT_EQ(At(sheet), hung);
    s.Cube().TargetList.clear();
    s.pool->Return(&sheet.gameObject());
  }
}

TEST_F(SheetTest, AMovingSheetGetsTwoGearsThatTravelWithItAndAStillOneNone) {
  Begin();
  const int gears = s.pool->InStock("Gear");
  SheetController& still = Take({7, 7.5f, 0}, 2.0f, false);
  SheetController& moving = Take({8, 7.5f, 0}, 3.0f, true);
  s.Step(2);
  EXPECT_TRUE(moving.gameObject().children().empty()) << "the gears come 0.1 s after the take";
  s.Step(3);
  EXPECT_TRUE(still.gameObject().children().empty());
  ASSERT_EQ(moving.gameObject().children().size(), 2u);
  EXPECT_EQ(s.pool->InStock("Gear"), gears - 2);
  for (int frame = 0; frame < 90; ++frame, s.Step()) {
    const std::vector<GameObject*>& kids = moving.gameObject().children();
    ASSERT_EQ(kids.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
      EXPECT_EQ(kids[i]->name, "Gear");
      EXPECT_NEAR(kids[i]->transform.position().x, At(moving).x, 1e-5f);
      EXPECT_NEAR(kids[i]->transform.position().y - At(moving).y, s.gearOffsets[i], 1e-4f) << "frame " << frame;
    }
  }
  EXPECT_TRUE(still.gameObject().children().empty());
}

TEST_F(SheetTest, AMovingSheetTurnsJustPastMinYAndMaxY) {
  Begin();
  SheetController& sheet = Take({8, 7.5f, 0}, 2.0f, true);
  Settle(sheet);
  const float step = sheet.speedVer * s.dt;
  float low = 10, high = -10;
  for (int frame = 0; frame < 300; ++frame) {
    s.Step();
    low = std::min(low, At(sheet).y);
    high = std::max(high, At(sheet).y);
  }
  EXPECT_LE(low, sheet.minY);
  EXPECT_GE(low, sheet.minY - step - 1e-4f);
  EXPECT_GE(high, sheet.maxY);
  EXPECT_LE(high, sheet.maxY + step + 1e-4f);
}

TEST_F(SheetTest, AShakenMovingSheetHoldsStillAndMovesOnFromWhereItShook) {
  Begin();
  SheetController* sheet = nullptr;
  do {
    if (sheet) s.pool->Return(&sheet->gameObject());
    sheet = &Take({8, 7.5f, 0}, 2.5f, true);
  } while (sheet->healPoint < 2);
  Settle(*sheet);
  s.Step(10);
  probe->Touch(At(*sheet));
  const Vector3 from = sheet->originalPos;
  const float step = sheet->speedVer * s.dt;
  int shaken = 0;
  for (; shaken < 10 && At(*sheet).x != from.x; ++shaken) {
    EXPECT_LE(std::sqrt((At(*sheet) - from).SqrMagnitude()), SheetController::shakeAmplitude + 1e-4f);
    s.Step();
  }
  EXPECT_GE(shaken, 3) << "0.1 s of jitter";
  EXPECT_LE(shaken, 5);
  // Back where the shake began, and moving on from there at its own speed.
  const float y = At(*sheet).y;
  EXPECT_LE(std::fabs(y - from.y), step + 1e-4f);
  s.Step();
  EXPECT_NEAR(std::fabs(At(*sheet).y - y), step, 1e-4f);
}

// The break, for a still sheet on its chain and a moving one with its gears, both placed by the spawner.
TEST_F(SheetTest, ABrokenSheetShowsItsEffectAboveAndSendsBackEverythingHangingFromIt) {
  for (float frequency : {-1.0f, 2.0f}) {
    const bool moving = frequency > 1;
    SCOPED_TRACE(moving ? "moving" : "still");
    TargetScene t(31);
    t.sheetLooks = {LookId{9}};
    t.Start();
    t.Step();
    Probe p(t);
    t.gm->coinFrequency = 1;
    t.gm->moveSheetFrequency = frequency;
    t.gm->CreateSheetObject();
    t.Step(40);
    std::vector<GameObject*> sheets = t.SheetsInPlay();
    ASSERT_FALSE(sheets.empty());
    GameObject* o = sheets[0];
    ASSERT_EQ(o->children().size(), moving ? 2u : 1u);
    std::vector<GameObject*> hanging = o->children();
    const int chains = t.pool->InStock("Chain"), gears = t.pool->InStock("Gear");
    p.Touch(o->transform.position());
    t.Step(2);
    ASSERT_TRUE(o->inPoolStock);
    std::vector<GameObject*> efx = t.InPlay("SheetEfx"), diamonds = t.InPlay("Diamond");
    ASSERT_EQ(efx.size(), 1u);
    ASSERT_EQ(diamonds.size(), 1u);
    const Vector3 at = diamonds[0]->transform.position();  // the sheet's place when it left
    EXPECT_EQ(efx[0]->transform.position(), (Vector3{at.x, at.y + 1.0f, 0}));
    if (!moving) {
      EXPECT_EQ(at.y, o->GetComponent<SheetController>()->posY);
    }
    EXPECT_TRUE(o->children().empty());
    for (GameObject* h : hanging) {
      EXPECT_TRUE(h->inPoolStock) << h->name;
      EXPECT_NE(h->parent(), o);
    }
    EXPECT_EQ(t.pool->InStock("Chain"), chains + (moving ? 0 : 1));
    EXPECT_EQ(t.pool->InStock("Gear"), gears + (moving ? 2 : 0));
  }
}

TEST_F(SheetTest, TheBreakRollsAtMostOneDrop) {
  struct Case {
    float coin, power;
    int powerCount, powerMax;
    int diamonds, powerUps, powerCountAfter;
  };
  const Case cases[] = {
      {1, 1, 0, 3, 1, 0, 0},  // a diamond wins over a power-up
      {0, 1, 0, 3, 0, 1, 1},  // no diamond: a power-up, counted
      {0, 1, 3, 3, 0, 0, 3},  // the power-ups are at their most
      {0, -1, 0, 3, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "coin " << c.coin << " power " << c.power << " count " << c.powerCount);
    TargetScene t(41);
    t.sheetLooks = {LookId{9}};
    t.Start();
    t.Step();
    Probe p(t);
    for (int round = 0; round < 8; ++round) {
      t.gm->coinFrequency = c.coin;
      t.gm->powerUpFrequency = c.power;
      t.gm->PowerCount = c.powerCount;
      t.gm->powerMax = c.powerMax;
      GameObject* o = t.pool->Take("ShortSheet");
      o->transform.SetPosition({8, 7.5f, 0});
      p.Touch({8, 7.5f, 0});
      p.Leave();
      t.Step(2);
      ASSERT_TRUE(o->inPoolStock);
      int powers = 0;
      for (const std::string& type : kPowerTypes) {
        powers += static_cast<int>(t.InPlay(type).size());
        t.ReturnAll(type);
      }
      EXPECT_EQ(static_cast<int>(t.InPlay("Diamond").size()), c.diamonds);
      EXPECT_EQ(powers, c.powerUps);
      EXPECT_EQ(t.gm->PowerCount, c.powerCountAfter);
      t.ReturnAll("Diamond");
      t.ReturnAll("SheetEfx");
    }
  }
}

TEST_F(SheetTest, DropSharesFollowTheFrequenciesAndEveryPowerUpComes) {
  Begin();
  s.gm->coinFrequency = 0.3f;
  s.gm->powerUpFrequency = 0.5f;
  s.gm->powerMax = 1 << 20;
  const int rolls = 6000;
  int diamonds = 0, powers = 0;
  std::array<int, 5> kinds{};
  for (int i = 0; i < rolls; ++i) {
    RollDrop(s.engine, {5, 2, 0});
    diamonds += static_cast<int>(s.InPlay("Diamond").size());
    for (std::size_t k = 0; k < kPowerTypes.size(); ++k) {
      const int n = static_cast<int>(s.InPlay(kPowerTypes[k]).size());
      kinds[k] += n;
      powers += n;
      s.ReturnAll(kPowerTypes[k]);
    }
    s.ReturnAll("Diamond");
  }
  EXPECT_NEAR(diamonds / double(rolls), 0.3, 0.02);
  EXPECT_NEAR(powers / double(rolls), 0.7 * 0.5, 0.02);
  EXPECT_EQ(s.gm->PowerCount, powers) << "each power-up that came out is counted";
  for (std::size_t k = 0; k < kinds.size(); ++k)
    EXPECT_NEAR(kinds[k] / double(powers), 0.2, 0.03) << kPowerTypes[k];
}

// A gear turns counter-clockwise, steadily by the game's time: a second at 30 or at 60 frames a second
// turns it as far, and slow motion slows it with everything else.
TEST_F(SheetTest, AGearTurnsCounterClockwiseByTheGamesTimeWhateverTheFrameRate) {
  Begin();
  GameObject* gear = s.pool->Take("Gear");
  ASSERT_NE(gear, nullptr);
  auto turnOver = [&](float frameTime, int frames) {
    s.dt = frameTime;
    const float before = gear->transform.eulerAngles.z;
    s.Step(frames);
    return gear->transform.eulerAngles.z - before;
  };
  const float second = turnOver(1.0f / 30, 30);
  EXPECT_GT(second, 0.0f) << "counter-clockwise";
  EXPECT_NEAR(turnOver(1.0f / 30, 30), second, 1e-2f) << "steadily";
  EXPECT_NEAR(turnOver(1.0f / 60, 60), second, 1e-2f) << "the same at 60 frames a second";
  s.engine.SetTimeScale(0.5f);
  EXPECT_NEAR(turnOver(1.0f / 30, 30), second * 0.5f, 1e-2f) << "half as far in half-speed time";
  s.engine.SetTimeScale(1);
  EXPECT_EQ(gear->transform.eulerAngles.x, 0.0f);
  EXPECT_EQ(gear->transform.eulerAngles.y, 0.0f);
}

}  // namespace
}  // namespace Pellmora::Testing
