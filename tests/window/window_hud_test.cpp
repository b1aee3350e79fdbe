// The HUD in play: the numbers, the power-up cards, the hints and what a power-up says.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

TEST(Hud, EveryPowerUpCardHoldsItsNameAndItsTimeLeft) {
  const PowerUpTimers timers;
  for (const RunningPowerUp& k : timers.Kinds())
    for (const char* value : {"X8", "10.0", "0.0", "X12"}) {
      const TimerCard t = TimerCard::At(400, TimerCard::kTop, value, k.label);
      for (const RectF& inner : {t.value, t.label}) {
        EXPECT_GE(inner.x, t.card.x) << k.label << " " << value;
        EXPECT_LE(inner.x + inner.w, t.card.x + t.card.w) << k.label << " " << value;
        EXPECT_LE(inner.y + inner.h, t.card.y + t.card.h) << k.label << " " << value;
      }
    }
}

// The top right is where the sun stands and where the sheets' gears and the boss meet the right edge.
TEST_F(WindowAppTest, TheHudLeavesTheTopRightToTheSunAndTheGears) {
  Open();
  Press("Mode2Btn");
  Frames(3);
  Engine& engine = app->Front().Session().GetRunner().engine();
  const View view = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
  const BoundaryController* edge = BoundaryController::In(app->Front().Session().ShownEngine());
  ASSERT_NE(edge, nullptr);
  const float gearsFrom = view.ToScreen({edge->RightEdge() - 1.5f, 0, 0}).x;
  const GameObject* sun = engine.FindByName("Sun");
  ASSERT_NE(sun, nullptr);
  const Pt sunAt = view.ToScreen(sun->transform.position());
  for (long long coins : {0LL, 99999999LL}) {
    const HudLayout hud = HudLayout::For(coins);
    for (const RectF& r : {hud.scoreCard, hud.coinCard, hud.pauseButton}) {
      EXPECT_LT(r.x + r.w, gearsFrom) << coins << " coins";
      EXPECT_LT(r.x + r.w, sunAt.x - 60) << coins << " coins";
    }
  }
  EXPECT_TRUE(app->Front().ButtonCentre("PauseBtn"));
  Press("PauseBtn");
  EXPECT_TRUE(app->Front().Screens().Paused()) << "the pause button answers where it is drawn";
}

TEST_F(WindowAppTest, AModesFirstHintLastsUntilThePlayerHasScoredThereAndThatIsKept) {
  Open();
  EXPECT_FALSE(app->Front().Keeper().Extras().ScoredIn(0));
  EXPECT_NE(std::string(ModeHint(GameMode::Sheets)).find("WALL"), std::string::npos) << "the sheets' hint names the wall";
  EXPECT_NE(std::string(ModeHint(GameMode::Sheets)).find("GEARS"), std::string::npos);
  Press("Mode1Btn");
  Frames(5);
  EXPECT_FALSE(app->Front().Keeper().Extras().ScoredIn(0)) << "no points yet";
  Player().score.AddPoints(1);
  Frames(1);
  EXPECT_TRUE(app->Front().Keeper().Extras().ScoredIn(0));
  EXPECT_FALSE(app->Front().Keeper().Extras().ScoredIn(1)) << "each mode has its own";
  ReachGameOver();
  app.reset();
  EXPECT_EQ(SaveStore(dataDir).Load().data.scoredModes, 1u) << "kept with the progress";
  Open();
  EXPECT_TRUE(app->Front().Keeper().Extras().ScoredIn(0));
}

// At 1280 x 720 the mode's first hint lies on the ground strip, and it is never drawn over the play: the
// cube, a sheet and its gears, the boss, a bar, what scores (a standing column's foot under the ground is
// no play). Idle, so the hint stays up while the sheets' gears and the boss come and go; and it shows
// for most of the time all the same.
TEST_F(WindowAppTest, TheHintIsNeverDrawnOverThePlay) {
  for (int mode = 0; mode < 3; ++mode) {
    SCOPED_TRACE(mode);
    SetUp();
    Open();
    Press("Mode" + std::to_string(mode + 1) + "Btn");
    const char* hint = ModeHint(static_cast<GameMode>(mode));
    const LineCard card = HintCard(WindowApp::kLogicalWidth, WindowApp::kLogicalHeight,
                                   {0, 0, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight}, hint);
    const RectF& box = card.box;
    EXPECT_LE(box.y + box.h, WindowApp::kLogicalHeight);
    int frames = 0, shown = 0, overPlay = 0;
    for (; frames < 900 && State() == GameState::Playing; ++frames) {
      Frames(1);
      if (app->DrawnWords().find(hint) == std::string::npos) continue;
      ++shown;
      const Engine& engine = app->Front().Session().ShownEngine();
      const View view = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
      for (const auto& owned : engine.Objects()) {
        const GameObject& o = *owned;
        if (o.IsDestroyed() || !o.activeInHierarchy() || o.inPoolStock || o.tag == "Untagged") continue;
        const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
        const Look* look = sprite && sprite->visible ? app->Front().Painter().LookOf(*sprite) : nullptr;
        if (!look || (o.tag == "Obstacle" && look->detail.Has(LookWord::Bricks))) continue;
        // Where the painter puts its look's corners, turned with it (a gear spins, the boss tilts).
        const Vector2 scale = DrawnScale(o, *look);
        const float ppu = view.pixelsPerUnit, turn = o.transform.eulerAngles.z * 3.14159265f / 180;
        LookPlacement place;
        place.origin = view.ToScreen(app->Front().Painter().PositionOf(o));
        place.ax = {std::cos(turn) * scale.x * ppu, -std::sin(turn) * scale.x * ppu};
        place.ay = {-std::sin(turn) * scale.y * ppu, -std::cos(turn) * scale.y * ppu};
        float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
        for (float u : {-look->pivot.x * look->size.x, (1 - look->pivot.x) * look->size.x})
          for (float v : {-look->pivot.y * look->size.y, (1 - look->pivot.y) * look->size.y}) {
            const Pt p = place.At(u, v);
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
          }
        if (left < box.x + box.w && right > box.x && top < box.y + box.h && bottom > box.y && ++overPlay <= 3)
          ADD_FAILURE() << "frame " << frames << ": the hint over " << o.name << " at " << place.origin.x << ", "
                        << place.origin.y;
      }
    }
    EXPECT_EQ(overPlay, 0);
    EXPECT_GT(shown, frames / 2) << "shown in " << shown << " of " << frames << " frames";
  }
}

TEST_F(WindowAppTest, APowerUpSaysWhatItDoesWhenPickedUp) {
  Open({"--bot"});
  Press("Mode1Btn");
  const char* said = nullptr;
  int saidFrames = 0;
  for (int i = 0; i < 900 && State() == GameState::Playing; ++i) {
    app->Tick(Frame());
    if (const char* s = PowerUpSaying(app->Front().Timers())) {
      said = s;
      ++saidFrames;
    }
  }
  ASSERT_NE(said, nullptr) << "the bot picks up a power-up in this run";
  EXPECT_NE(std::string(said).find(" - "), std::string::npos) << said << ": its name and what it does";
  EXPECT_LT(saidFrames, 600) << "said briefly, not for the whole run";
}

}  // namespace
}  // namespace Pellmora
