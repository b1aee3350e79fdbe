// Waves of sheets and bosses in the game's own scene allocate nothing once play is under way: the takes,
// the gears and chains hung and sent back, the breaks with their effects and drops, the deaths with their
// scattered diamonds, and the next wave or boss.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/run/runner.h"
#include "gameplay/targets/boss_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "platform/engine/collider.h"
#include "tests/app/game_scene_support.h"
#include "tests/platform/engine/heap_counter.h"

namespace Pellmora::Testing {
namespace {

// The first sheet or boss that a touch would still count on; found without allocating.
GameObject* LiveTarget(const Engine& e) {
  for (const auto& o : e.Objects()) {
    if (!o->activeInHierarchy()) continue;
    if (const auto* sheet = o->GetComponent<SheetController>(); sheet && !sheet->IsBroken()) return o.get();
    if (const auto* boss = o->GetComponent<BossController>(); boss && !boss->isDie) return o.get();
  }
  return nullptr;
}

TEST(TargetAllocation, WavesAndBossDeathsAllocateNothingPerFrame) {
  const SceneFile* scene = GameSceneFile();
  ASSERT_NE(scene, nullptr);
  for (int mode : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    Runner r(*scene);
    r.Build(12);
    r.PressButton(ModeButton(mode));
    // A hand tagged "Player" touches the live target every other frame, so every contact is a new one.
    GameObject* hand = r.engine().CreateObject("Hand", "Player");
    hand->AddComponent<BoxCollider>()->size = {0.3f, 0.3f};
    const Vector3 away{-80, 2, 0};
    auto play = [&](int frames, bool measure) {
      int allocatingFrames = 0;
      for (int f = 0; f < frames; ++f) {
        GameObject* target = f % 2 == 0 ? LiveTarget(r.engine()) : nullptr;
        hand->transform.SetPosition(target ? target->transform.position() + Vector3{0, 0.5f, 0} : away);
        const std::uint64_t before = HeapAllocations();
        r.Step();
        if (measure && HeapAllocations() != before) ++allocatingFrames;
      }
      return allocatingFrames;
    };
    play(300, false);
    GameManager* gm = GameManager::In(r.engine());
    const int waves = gm->wavesPlaced, broken = gm->sheetsBroken, bosses = gm->bossesPlaced, killed = gm->bossesKilled;
    EXPECT_EQ(play(3000, true), 0);
    ASSERT_EQ(GameManager::In(r.engine()), gm) << "no reload in between";
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
    if (mode == 1) {
      EXPECT_GE(gm->wavesPlaced - waves, 10);
      EXPECT_GE(gm->sheetsBroken - broken, 20);
    } else {
      EXPECT_GE(gm->bossesPlaced - bosses, 5);
      EXPECT_GE(gm->bossesKilled - killed, 5);
    }
  }
}

}  // namespace
}  // namespace Pellmora::Testing
