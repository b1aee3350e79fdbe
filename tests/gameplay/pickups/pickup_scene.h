#pragma once
// A MiniScene whose pool holds diamonds, the five power-ups and their effect objects, dressed in code the
// way the scene file dresses them, plus the course's hazards. Runs stay in Prepare unless a test plays:
// the cube waits at x = 0 and nothing spawns, so every pickup in play is one the test put out.
#include <string>
#include <vector>

#include "gameplay/pickups/coin_controller.h"
#include "gameplay/pickups/glasses_power.h"
#include "gameplay/pickups/magnet_power_controller.h"
#include "gameplay/pickups/multi_coin_power_controller.h"
#include "gameplay/pickups/slow_power_controller.h"
#include "gameplay/pickups/suction_area_controller.h"
#include "gameplay/pickups/super_power_controller.h"
#include "gameplay/scenery/back_object_pool.h"
#include "gameplay/scenery/exf_controller.h"
#include "tests/gameplay/hazards/course_pieces.h"

namespace Pellmora::Testing {

inline const std::vector<std::string> kEffectTypes{"SuperEfx", "SlowEfx", "GlassesLine", "CoinPowerEfx",
                                                   "SuctionArea"};

// The effect object each power-up takes.
inline std::string EffectOf(const std::string& power) {
  if (power == "SuperPower") return "SuperEfx";
  if (power == "SlowPower") return "SlowEfx";
  if (power == "GlassesPower") return "GlassesLine";
  if (power == "MagnetPower") return "SuctionArea";
  return "CoinPowerEfx";
}

struct PickupScene : CourseScene {
  float duration = 1.0f;  // Duration of every timed power-up made by this scene

  explicit PickupScene(uint64_t seed = 7) : CourseScene(seed, 3) {
    for (const std::string& t : kEffectTypes) stock.push_back({t, 1});
    stock.push_back({"SheetEfx", 2});
    dress = [this](GameObject& o) { Dress(o); };
    // A slow bounce, so a pickup placed on the cube still touches it after the next frame's move.
    tunePlayer = [](PlayerController& p) { p.speedVer = 2; };
  }

  void SetEffectStock(int n) {
    for (auto& e : stock)
      for (const std::string& t : kEffectTypes)
        if (e.type == t) e.count = n;
  }

  void Dress(GameObject& o) {
    const std::string& type = o.name;
    if (type == "Diamond") {
      o.tag = "Diamond";
      o.AddComponent<CircleCollider>()->radius = 0.25f;
      o.AddComponent<CoinController>();
    } else if (type == "SuctionArea") {
      o.AddComponent<CircleCollider>()->radius = 2.5f;
      o.AddComponent<SuctionAreaController>();
    } else if (type == "SheetEfx") {
      o.AddComponent<BackObjectPool>();
    } else if (type.ends_with("Efx") || type == "GlassesLine") {
      o.AddComponent<ExfController>();
    } else if (type.ends_with("Power")) {
      o.tag = "PowerUp";
      o.AddComponent<CircleCollider>()->radius = 0.3f;
      PowerUpController* p = nullptr;
      if (type == "SuperPower") p = o.AddComponent<SuperPowerController>();
      if (type == "SlowPower") p = o.AddComponent<SlowPowerController>();
      if (type == "GlassesPower") p = o.AddComponent<GlassesPower>();
      if (type == "MagnetPower") p = o.AddComponent<MagnetPowerController>();
      if (type == "CoinPower") p = o.AddComponent<MultiCoinPowerController>();
      p->Duration = duration;
    } else {
      DressCoursePiece(o);
    }
  }

  // Whether the cube has the ability that a power-up of `type` gives.
  bool AbilityOn(const std::string& type) const {
    const PlayerController& p = *player;
    if (type == "SlowPower") return engine.TimeScale() < 1;
    if (type == "SuperPower") return p.IsSuper;
    if (type == "GlassesPower") return p.IsGlasses;
    if (type == "MagnetPower") return p.IsMagnet;
    return p.MultiCoin > 1;
  }

  Vector3 CubeAt() const { return player->transform().position(); }
  // Puts a pickup out the way the spawners do: a power-up is counted in PowerCount.
  GameObject* PutOut(const std::string& type, Vector3 at) {
    GameObject* o = TakeAt(type, at);
    if (o && o->tag == "PowerUp") ++gm->PowerCount;
    return o;
  }
  // Puts it on the cube: the contact begins, and the power-up is picked up, in the next frame.
  GameObject* PickUp(const std::string& type) {
    GameObject* o = PutOut(type, CubeAt());
    Step();
    return o;
  }
  int OutOfStock(const std::string& type) const { return pool->Owned(type) - pool->InStock(type); }
  int EffectsOut() const {
    int n = 0;
    for (const std::string& t : kEffectTypes) n += OutOfStock(t);
    return n;
  }
  int PowerUpsOut() const {
    int n = 0;
    for (const std::string& t : kPowerTypes) n += OutOfStock(t);
    return n;
  }
};

}  // namespace Pellmora::Testing
