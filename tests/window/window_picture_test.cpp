// What a drawn frame shows of the play, and what drawing costs and leaves alone.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

// The frame shows the scene, and the cube's own colour where the cube is.
TEST_P(WindowModeTest, AFrameShowsTheCubeInItsColourWhereTheCubeIs) {
  Open();
  Press(GetParam().button);
  ASSERT_EQ(static_cast<int>(PlayerRun().gameMode), GetParam().mode);
  Frames(20);
  SDL_Surface* frame = app->CaptureFrame();
  ASSERT_NE(frame, nullptr) << SDL_GetError();
  EXPECT_EQ(frame->w, WindowApp::kLogicalWidth);
  EXPECT_EQ(frame->h, WindowApp::kLogicalHeight);
  EXPECT_GT(DistinctColours(frame), 40);

  Engine& engine = app->Front().Session().GetRunner().engine();
  GameObject* cube = engine.FindWithTag("Player");
  ASSERT_NE(cube, nullptr);
  const SpriteRenderer* sprite = cube->GetComponent<SpriteRenderer>();
  const Look* look = app->Front().Painter().LookOf(*sprite);
  ASSERT_NE(look, nullptr);
  // A point in the cube's lower left quarter, clear of its face, in world units.
  Vector3 p = cube->transform.position();
  Vector3 s = cube->transform.localScale;
  p.x += (0.3f - look->pivot.x) * look->size.x * s.x;
  p.y += (0.3f - look->pivot.y) * look->size.y * s.y;
  Pt at = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight).ToScreen(p);
  ASSERT_GE(at.x, 0);
  ASSERT_LT(at.x, frame->w);
  ASSERT_GE(at.y, 0);
  ASSERT_LT(at.y, frame->h);
  Rgba want = Palette::Tinted(look->fill, sprite->color);
  SDL_Color got = PixelAt(frame, static_cast<int>(at.x), static_cast<int>(at.y));
  EXPECT_NEAR(got.r, want.r, 6);
  EXPECT_NEAR(got.g, want.g, 6);
  EXPECT_NEAR(got.b, want.b, 6);
  SDL_FreeSurface(frame);
}

// What stands still is kept as the frame's backdrop (drawn once into a texture on this software
// renderer), and the frame over it is the picture of everything drawn, pixel for pixel within a level or
// two, at every stage of a bot's run: the sun's turning rays in front of the wall, sheets and stones over
// the hills, the scenery kept while they move.
TEST_P(WindowModeTest, TheKeptBackdropGivesThePictureOfEverythingDrawn) {
  Open({"--bot"});
  Press(GetParam().button);
  ASSERT_EQ(static_cast<int>(PlayerRun().gameMode), GetParam().mode);
  WindowShell& shell = app->Shell();
  Canvas& canvas = shell.GetCanvas();
  auto capture = [&](int64_t* triangles) {
    canvas.TakeCounts();
    SDL_Surface* frame = app->CaptureFrame();
    const Canvas::Counts counts = canvas.TakeCounts();
    if (triangles) *triangles = counts.opaqueTriangles + counts.blendedTriangles;
    return frame;
  };
  int stages = 0;
  // The window's own shape, then a phone's upright (wall and chains stacked up to the top, the earth
  // below the ground) and a wide screen's.
  for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{390, 844}, std::pair{2520, 1080}}) {
    Resize(w, h);
    for (int stage = 0; stage < 3 && State() == GameState::Playing; ++stage, ++stages) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + ", stage " + std::to_string(stage));
      Frames(25);
      // Still frames: the backdrop is made once the picture has stood still a few, then kept.
      for (int i = 0; i < 4; ++i) SDL_FreeSurface(capture(nullptr));
      const uint64_t made = canvas.BackdropGeneration();
      int64_t keptTriangles = 0, allTriangles = 0;
      SDL_Surface* kept = capture(&keptTriangles);
      EXPECT_EQ(canvas.BackdropGeneration(), made) << "a still frame makes no new backdrop";
      shell.KeepBackdrops(false);
      SDL_Surface* all = capture(&allTriangles);
      shell.KeepBackdrops(true);
      ASSERT_NE(kept, nullptr) << SDL_GetError();
      ASSERT_NE(all, nullptr) << SDL_GetError();
      ASSERT_EQ(kept->w, all->w);
      EXPECT_GT(made, 0u);
      // The sky, its clouds, the far hills and the ground are in the backdrop: well over a hundred.
      EXPECT_LT(keptTriangles, allTriangles - 100);
      int largest = 0, differing = 0;
      for (int y = 0; y < all->h; ++y)
        for (int x = 0; x < all->w; ++x) {
          const SDL_Color a = PixelAt(kept, x, y), b = PixelAt(all, x, y);
          const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
          largest = std::max(largest, d);
          differing += d > 2;
        }
      EXPECT_EQ(differing, 0) << differing << " pixels differ, by up to " << largest;
      SDL_FreeSurface(kept);
      SDL_FreeSurface(all);
    }
  }
  EXPECT_EQ(stages, 9) << "the bot played on";
}

INSTANTIATE_TEST_SUITE_P(Modes, WindowModeTest,
                         ::testing::Values(ModeCase{"Mode1Btn", 0, true}, ModeCase{"Mode2Btn", 1, false},
                                           ModeCase{"Mode3Btn", 2, true}),
                         [](const ::testing::TestParamInfo<ModeCase>& info) { return "mode" + std::to_string(info.param.mode); });

// A restart reloads the scene at the end of a step; until the next step its objects stand where their
// templates put them. No frame the window draws may show that.
TEST_F(WindowAppTest, NoFrameIsDrawnOfAReloadedSceneBeforeItHasStepped) {
  Open();
  Press("Mode1Btn");
  Player().score.AddPoints(7);
  ReachGameOver();
  const int loads = app->Front().Session().GetRunner().engine().SceneLoads();
  Press("RestartBtn");
  int unsettled = 0;
  for (int i = 0; i < 30; ++i) {
    app->Tick(Frame());
    Engine& engine = app->Front().Session().GetRunner().engine();
    if (app->Front().SceneUnsettled()) {
      ++unsettled;
      continue;
    }
    if (engine.SceneLoads() == loads) continue;
    const GameObject* sun = engine.FindByName("Sun");
    ASSERT_NE(sun, nullptr);
    const BoundaryController* edge = BoundaryController::In(app->Front().Session().ShownEngine());
    ASSERT_NE(edge, nullptr);
    EXPECT_GT(sun->transform.position().x, edge->RightEdge() - 2) << "step " << i << ": the sun is in its corner";
    EXPECT_EQ(Player().score.Current(), 0) << "step " << i << ": the new run's score";
  }
  EXPECT_EQ(app->Front().Session().GetRunner().engine().SceneLoads(), loads + 1);
  EXPECT_EQ(unsettled, 1) << "exactly the frame between the reload and the next step is held";
}

// What scores wears a light rim just outside its look; what kills has none: the two read apart in
// greyscale as well as in colour.
TEST_F(WindowAppTest, WhatScoresHasALightRimAndWhatKillsHasNone) {
  Open();
  Press("Mode2Btn");
  Frames(40);
  SDL_Surface* frame = app->CaptureFrame();
  ASSERT_NE(frame, nullptr);
  Engine& engine = app->Front().Session().GetRunner().engine();
  const View view = View::Of(engine, WindowApp::kLogicalWidth, WindowApp::kLogicalHeight);
  int scoring = 0, killing = 0;
  for (const auto& o : engine.Objects()) {
    if (!o->activeInHierarchy() || o->inPoolStock || (o->name != "ShortSheet" && o->name != "LongSheet" && o->name != "StoneColumn"))
      continue;
    const SpriteRenderer* sprite = o->GetComponent<SpriteRenderer>();
    const Look* look = sprite ? app->Front().Painter().LookOf(*sprite) : nullptr;
    if (!look) continue;
    // Just left of the look's box, a third of the way up it.
    Vector3 p = o->transform.position();
    p.x -= look->pivot.x * look->size.x * o->transform.localScale.x;
    p.y += (0.33f - look->pivot.y) * look->size.y * o->transform.localScale.y;
    const Pt at = view.ToScreen(p);
    const int x = static_cast<int>(at.x) - 4, y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= frame->w || y >= frame->h) continue;
    const SDL_Color c = PixelAt(frame, x, y);
    const int light = (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
    if (o->name == "StoneColumn") {
      EXPECT_LT(light, 235) << "a column of the wall at " << x << "," << y;
      ++killing;
    } else {
      EXPECT_GT(light, 235) << o->name << " at " << x << "," << y;
      ++scoring;
    }
  }
  SDL_FreeSurface(frame);
  EXPECT_GT(scoring, 0);
  EXPECT_GT(killing, 0);
}

// Once play is under way, stepping and drawing a frame takes nothing from the heap in our code, counted
// for every allocation function; what SDL and the drivers beneath it take is counted apart and reported.
TEST_P(WindowModeTest, ADrawnFrameAllocatesNothingOncePlayIsUnderWay) {
  Open();
  ASSERT_TRUE(SoundsMade()) << "the sounds were never made";
  Press(GetParam().button);
  Bot bot;  // taps the way a decent player would, so the run goes on
  auto frame = [&](int) {
    if (bot.Decide(app->Front().Session().GetRunner().engine(), static_cast<float>(Frame())) && GetParam().botTaps) ClickAt({640, 500});
    app->Tick(Frame());
    app->Draw();
  };
  for (int i = 0; i < 60; ++i) frame(i);  // the pooled objects in play have been out once, the lists have grown
  // Frames of play only: the frame in which a run ends writes the saved progress, which may allocate.
  uint64_t allocated = 0, libraries = 0;
  int counted = 0;
  for (int i = 0; i < 90 && State() == GameState::Playing; ++i) {
    const auto before = Bench::HeapAllocations();
    const auto librariesBefore = Bench::LibraryAllocations();
    frame(i);
    if (State() != GameState::Playing) break;
    allocated += Bench::HeapAllocations() - before;
    libraries += Bench::LibraryAllocations() - librariesBefore;
    ++counted;
  }
  EXPECT_GT(counted, 20);
  EXPECT_EQ(allocated, 0u) << "over " << counted << " frames";
  RecordProperty("sdl_allocations_per_frame", std::to_string(static_cast<double>(libraries) / counted));
  std::printf("mode %d: ours 0, SDL and beneath: %.1f allocations a frame (%s malloc)\n", GetParam().mode,
              static_cast<double>(libraries) / counted, Bench::CountsCAllocations() ? "with" : "without");
}

// Drawing between steps moves only the picture: the recorded runs replay hash for hash in a window that
// draws at 144 a second, and every drawn cube stands between its last two steps.
TEST_F(WindowAppTest, SmoothDrawingLeavesTheRecordedRunsAsTheyAre) {
  for (int mode = 0; mode < 3; ++mode) {
    const std::string file = std::string(PELLMORA_SOURCE_DIR) + "/tests/data/replays/mode" + std::to_string(mode) + ".replay";
    Open({"--replay", file, "--fps", "144"});
    ASSERT_TRUE(app->Front().Blends());
    int between = 0;
    Vector3 before{};
    int64_t steppedBefore = -1;
    for (int i = 0; i < 40000 && !app->Front().Session().ReplayOver(); ++i) {
      const GameObject* cube = app->Front().Session().GetRunner().engine().FindWithTag("Player");
      if (cube && app->Front().Session().GetRunner().FramesStepped() != steppedBefore) {
        before = cube->transform.position();
        steppedBefore = app->Front().Session().GetRunner().FramesStepped();
      }
      const int stepped = app->Tick(1.0 / 144.0);
      // Drawing is slow under the dummy driver: the first seconds are drawn, the rest only ticked so.
      if (app->Front().Session().GetRunner().FramesStepped() > 120) continue;
      app->Draw();
      cube = app->Front().Session().GetRunner().engine().FindWithTag("Player");
      if (!cube || stepped == 0 || app->Front().Painter().PositionOf(*cube).x == cube->transform.position().x) continue;
      // A frame drawn between steps: the cube is drawn short of where it stands, past where it stood.
      const float drawn = app->Front().Painter().PositionOf(*cube).x, now = cube->transform.position().x;
      if (std::fabs(now - before.x) < StepBlend::kJump) {
        EXPECT_GE(drawn, std::min(before.x, now) - 1e-4f) << "mode " << mode << " tick " << i;
        EXPECT_LE(drawn, std::max(before.x, now) + 1e-4f) << "mode " << mode << " tick " << i;
        ++between;
      }
    }
    EXPECT_TRUE(app->Front().Session().ReplayOver()) << "mode " << mode;
    EXPECT_EQ(app->Finish(), 0) << "mode " << mode << ": every state hash as recorded";
    EXPECT_GT(between, 10) << "mode " << mode << ": frames were drawn between steps";
    app.reset();
  }
}

}  // namespace
}  // namespace Pellmora
