#pragma once
// A MiniScene whose pool holds the targets of modes 1 and 2, dressed in code the way the scene file
// dresses them: sheets and the boss tagged "Target", gears tagged "Obstacle", chains, diamonds, power-ups
// and a plain break effect. Contacts come from probes tagged "Player" that a test moves by hand, since
// the bouncing cube would blur the frame in which a contact begins.
#include <string>
#include <vector>

#include "gameplay/targets/boss_controller.h"
#include "gameplay/targets/gear_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "gameplay/targets/target_drop.h"
#include "tests/gameplay/hazards/course_pieces.h"

namespace Pellmora::Testing {

struct TargetScene : MiniScene {
  std::vector<LookId> sheetLooks{{1}, {2}, {3}};
  std::array<float, 2> gearOffsets{-0.6f, 0.6f};
  std::vector<BossLevel> levels{{{11}, 2}, {{12}, 3}, {{13}, 4}, {{14}, 6}};

  explicit TargetScene(uint64_t seed = 7, std::vector<ObjectPool::StockEntry> withStock = DefaultStock())
      : MiniScene(seed) {
    cameraX = kGameViewX;  // the wall, the slots and the boss's spawn where the game has them
    stock = std::move(withStock);
    dress = [this](GameObject& o) { Dress(o); };
  }

  static std::vector<ObjectPool::StockEntry> DefaultStock() {
    std::vector<ObjectPool::StockEntry> s{{"ShortSheet", 4}, {"LongSheet", 4}, {"Chain", 4},  {"Gear", 8},
                                          {"SheetEfx", 4},   {"Boss", 2},      {"Diamond", 8}, {"StoneColumn", 2}};
    for (const std::string& t : kPowerTypes) s.push_back({t, 2});
    return s;
  }

  void Dress(GameObject& o) {
    const std::string& type = o.name;
    if (type == "ShortSheet" || type == "LongSheet") {
      o.tag = "Target";
      o.AddComponent<BoxCollider>()->size = {0.4f, type == "ShortSheet" ? 1.0f : 1.8f};
      o.AddComponent<SpriteRenderer>();
      auto* sheet = o.AddComponent<SheetController>();
      sheet->sheetState = sheetLooks;
      sheet->posYGear = gearOffsets;
    } else if (type == "Gear") {
      o.tag = "Obstacle";
      o.AddComponent<CircleCollider>()->radius = 0.3f;
      o.AddComponent<GearController>();
    } else if (type == "Boss") {
      o.tag = "Target";
      o.AddComponent<BoxCollider>()->size = {1.0f, 1.0f};
      o.AddComponent<SpriteRenderer>();
      o.AddComponent<BossController>()->bossLevel = levels;
    } else if (type == "SheetEfx") {
      // Only placed: the real one takes itself back after its lifetime.
    } else {
      DressCoursePiece(o);
    }
  }

  // The pooled objects of `type` now out of the stock.
  std::vector<GameObject*> InPlay(const std::string& type) const {
    std::vector<GameObject*> out;
    pool->ForEachOwned([&](const std::string& t, GameObject* o) {
      if (t == type && !o->inPoolStock) out.push_back(o);
    });
    return out;
  }
  std::vector<GameObject*> SheetsInPlay() const {
    std::vector<GameObject*> out = InPlay("ShortSheet");
    for (GameObject* o : InPlay("LongSheet")) out.push_back(o);
    return out;
  }
  void ReturnAll(const std::string& type) {
    for (GameObject* o : InPlay(type)) pool->Return(o);
  }
  float Left() const { return BoundaryController::In(engine)->LeftEdge(); }
  float Right() const { return BoundaryController::In(engine)->RightEdge(); }
};

// A box tagged "Player" that touches what it is moved onto: each Touch begins a new contact. Make it once
// the scene is built, since building clears every object.
struct Probe {
  Probe(MiniScene& s, Vector3 away = {-60, 2, 0}) : scene(s), away(away) {
    box = PlaceBox(s.engine, "Probe", "Player", away, {0.3f, 0.3f});
  }
  // Moves onto `at` and steps the frame in which the contact begins.
  void Touch(Vector3 at) {
    box->transform.SetPosition(at);
    scene.Step();
  }
  void Leave() {
    box->transform.SetPosition(away);
    scene.Step();
  }
  void TouchAndLeave(Vector3 at) {
    Touch(at);
    Leave();
  }
  MiniScene& scene;
  Vector3 away;
  GameObject* box = nullptr;
};

}  // namespace Pellmora::Testing
