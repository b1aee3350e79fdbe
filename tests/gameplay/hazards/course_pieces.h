#pragma once
// The course's pooled pieces dressed in code the way the scene file dresses them, for a MiniScene:
// stones with their origin at their bottom, a column reaching 4 up, a bar group of three bars.
#include <string>
#include <vector>

#include "gameplay/hazards/float_stone_controller.h"
#include "gameplay/hazards/obstacle_controller.h"
#include "gameplay/hazards/stone_bar_controller.h"
#include "gameplay/hazards/stone_bar_group_controller.h"
#include "tests/support/mini_scene.h"

namespace Pellmora::Testing {

inline const std::vector<std::string> kHazardTypes{"Stone", "StoneColumn", "Chain", "FloatStone", "BarGroup"};
inline const std::vector<std::string> kPowerTypes{"SuperPower", "SlowPower", "GlassesPower", "MagnetPower",
                                                  "CoinPower"};

inline void AddBox(GameObject& o, Vector2 size, Vector2 offset) {
  auto* box = o.AddComponent<BoxCollider>();
  box->size = size;
  box->offset = offset;
}

inline void DressCoursePiece(GameObject& o) {
  const std::string& type = o.name;
  if (type == "Stone") {
    o.tag = "Obstacle";
    AddBox(o, {1, 1}, {0, 0.5f});
    o.AddComponent<ObstacleController>();
  } else if (type == "StoneColumn") {
    o.tag = "Obstacle";
    AddBox(o, {1, 4}, {0, 2});
    o.AddComponent<ObstacleController>();
  } else if (type == "Chain") {
    o.AddComponent<ObstacleController>();  // only for its return; a chain is decor and harms nobody
  } else if (type == "FloatStone") {
    o.tag = "Obstacle";
    AddBox(o, {1, 1}, {0, 0.5f});
    o.AddComponent<FloatStoneController>();
  } else if (type == "BarGroup") {
    o.AddComponent<StoneBarGroupController>();
    const float heights[3] = {0.5f, 5.0f, 9.5f};
    for (float h : heights) {
      GameObject* bar = o.engine().CreateToAwaken("StoneBar", "Obstacle");
      bar->SetParent(&o, GameObject::Keep::LocalPosition);
      bar->transform.localPosition = {0, h, 0};
      AddBox(*bar, {0.8f, 1.6f}, {0, 0});
      bar->AddComponent<StoneBarController>();
    }
  } else if (type == "Diamond") {
    o.tag = "Diamond";
    o.AddComponent<CircleCollider>()->radius = 0.25f;
  } else {
    o.tag = "PowerUp";
    o.AddComponent<CircleCollider>()->radius = 0.3f;
  }
}

// Enough of everything for a long mode-0 run.
inline std::vector<ObjectPool::StockEntry> CourseStock(int perType = 10) {
  std::vector<ObjectPool::StockEntry> stock;
  for (const std::string& t : kHazardTypes) stock.push_back({t, perType});
  stock.push_back({"Diamond", perType});
  for (const std::string& t : kPowerTypes) stock.push_back({t, 3});
  return stock;
}

// A MiniScene whose pool holds the course's pieces. The pool's container stands at the origin, as in the
// game's scene: a piece in play stays its child, and a child's world position is the parent's plus its
// own, so only a container at the origin keeps the heights the course draws exact.
struct CourseScene : MiniScene {
  explicit CourseScene(uint64_t seed = 7, int perType = 10) : MiniScene(seed) {
    stock = CourseStock(perType);
    dress = DressCoursePiece;
    MiniScene::extra = [this](Engine&) { pool->transform().SetPosition({0, 0, 0}); };
  }
  // The pooled objects now in play, each once.
  std::vector<GameObject*> InPlay() const {
    std::vector<GameObject*> out;
    pool->ForEachOwned([&](const std::string&, GameObject* o) {
      if (!o->inPoolStock) out.push_back(o);
    });
    return out;
  }
  GameObject* TakeAt(const std::string& type, Vector3 at) {
    GameObject* o = pool->Take(type);
    if (o) o->transform.SetPosition(at);
    return o;
  }
};

}  // namespace Pellmora::Testing
