/*
 * Tests a running engine against rules that must hold between steps and describes the first broken
 * one in failure. Check runs the tests in a fixed order: the walk over the object pool takes fresh
 * tallies of what is in play and gathers the slowIndex values, and the counter and time scale
 * tests then compare the game's own numbers with them. The liveness test instead carries its state
 * from one call to the next, so a checker has to follow one engine over time.
 */
#include "app/tools/invariants.h"

#include <algorithm>
#include <cmath>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/pickups/slow_power_controller.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/targets/boss_controller.h"
#include "gameplay/targets/sheet_controller.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

// One NaN or infinite component is enough to make the whole vector fail.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string Describe(const GameObject& o) {
  Vector3 p = o.transform.position();
  return "\"" + o.name + "\" at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

}  // namespace

InvariantChecker::InvariantChecker() {
  // The pool walk clears this vector but keeps its capacity, so walks of up to 1024 objects need
  // no reallocation.
  owned.reserve(1024);
  failure.reserve(256);
}

// Returns false so that a test can store its message and fail in a single return statement.
bool InvariantChecker::Fail(const std::string& what) {
  failure = what;
  return false;
}

bool InvariantChecker::Check(const Engine& engine) {
  // Cleared first, so an empty failure after the call means every rule held. The && chain stops at
  // the first false, which keeps a later test from overwriting the message.
  failure.clear();
  return CheckPositions(engine) && CheckPool(engine) && CheckCounters(engine) && CheckTimeScale(engine) &&
         CheckMilestones(engine) && CheckSomethingHappens(engine);
}

bool InvariantChecker::CheckPositions(const Engine& engine) {
  for (const auto& o : engine.Objects()) {
    // A destroyed object can still be in the list; its transform no longer matters.
    if (o->IsDestroyed()) continue;
    if (!Finite(o->transform.position()) || !Finite(o->transform.localScale))
      return Fail("position: object \"" + o->name + "\" has a position or scale that is not finite");
  }
  return true;
}

bool InvariantChecker::CheckPool(const Engine& engine) {
  // Reset before the early return below, so without a pool the tallies are zero and no slowIndex
  // is known, rather than left from the last call.
  powerUpsInPlay = 0;
  sheetsUnbroken = 0;
  bossesAlive = 0;
  slowIndexCount = 0;
  owned.clear();
  const ObjectPool* pool = ObjectPool::In(engine);
  if (!pool) return true;
  struct Walk {
    InvariantChecker* self;
    const ObjectPool* pool;
    const std::string* type = nullptr;
    int inStock = 0;
    bool ok = true;
    // Closes the count of the type walked so far against the pool's own count.
    void EndType() {
      if (!ok || !type) return;
      if (pool->InStock(*type) != inStock) {
        ok = self->Fail("pool: \"" + *type + "\" counts " + std::to_string(pool->InStock(*type)) +
                        " in stock, but " + std::to_string(inStock) + " of its objects say they are in stock");
      }
    }
  } walk{this, pool};
  const GameObject* container = &pool->gameObject();
  Walk* w = &walk;
  pool->ForEachOwned([w, container](const std::string& type, GameObject* o) {
    if (!w->ok) return;
    // Compares addresses, not text: this relies on the pool handing over the objects of one type
    // in a row with the same string object. A new address closes the previous type's count.
    if (w->type != &type) {
      w->EndType();
      w->type = &type;
      w->inStock = 0;
    }
    if (o->IsDestroyed()) {
      w->ok = w->self->Fail("pool: an object of \"" + type + "\" was destroyed while the pool owns it");
      return;
    }
    if (o->name != type) {
      w->ok = w->self->Fail("pool: the object " + Describe(*o) + " sits in the stock of \"" + type + "\"");
      return;
    }
    w->self->owned.push_back(o);
    w->self->Note(*o);
    if (o->inPoolStock) {
      ++w->inStock;
      // Looks at the object's own flag, since under an inactive container activeInHierarchy would
      // be false even for an object left switched on.
      if (o->activeSelf() || o->parent() != container)
        w->ok = w->self->Fail("pool: " + Describe(*o) + " is in stock but " +
                              (o->activeSelf() ? "active" : "not under the pool"));
    } else if (!o->activeInHierarchy()) {
      w->ok = w->self->Fail("pool: " + Describe(*o) + " is neither in stock nor in play (inactive, out of stock)");
    } else {
      w->self->CountInPlay(*o);
    }
  });
  // No further type follows the last one to trigger its comparison, so it is closed here.
  walk.EndType();
  if (!walk.ok) return false;
  // Sorting puts equal pointers side by side, so an object held twice shows up as two equal
  // neighbours.
  std::sort(owned.begin(), owned.end());
  if (std::adjacent_find(owned.begin(), owned.end()) != owned.end())
    return Fail("pool: an object is owned twice");
  return true;
}

// Called for stocked objects as well as those in play. Equal values are kept once: two power-ups
// with 0.5 give one entry.
void InvariantChecker::Note(const GameObject& o) {
  if (const auto* slow = o.GetComponent<SlowPowerController>()) {
    bool known = false;
    for (int i = 0; i < slowIndexCount; ++i) known = known || slowIndices[i] == slow->slowIndex;
    if (!known && slowIndexCount < static_cast<int>(std::size(slowIndices))) slowIndices[slowIndexCount++] = slow->slowIndex;
  }
}

// Broken sheets and dying bosses may still be out of stock but are not counted: three sheets out
// with one broken give 2, which SheetCount must match.
void InvariantChecker::CountInPlay(const GameObject& o) {
  if (o.tag == Tags::PowerUp) ++powerUpsInPlay;
  if (const auto* sheet = o.GetComponent<SheetController>(); sheet && !sheet->IsBroken()) ++sheetsUnbroken;
  if (const auto* boss = o.GetComponent<BossController>(); boss && !boss->isDie) ++bossesAlive;
}

bool InvariantChecker::CheckCounters(const Engine& engine) {
  const GameManager* gm = GameManager::In(engine);
  // Without a pool the tallies are zero because nothing was walked, so comparing them would prove
  // nothing.
  if (!gm || !ObjectPool::In(engine)) return true;
  if (gm->PowerCount != powerUpsInPlay)
    return Fail("PowerCount is " + std::to_string(gm->PowerCount) + ", but " + std::to_string(powerUpsInPlay) +
                " power-ups are on the course or running");
  if (RunState::Of(engine).gameMode == GameMode::Sheets && gm->SheetCount != sheetsUnbroken)
    return Fail("SheetCount is " + std::to_string(gm->SheetCount) + ", but " + std::to_string(sheetsUnbroken) +
                " sheets of the wave are unbroken");
  if (RunState::Of(engine).gameMode == GameMode::Boss && gm->BossCount != bossesAlive)
    return Fail("BossCount is " + std::to_string(gm->BossCount) + ", but " + std::to_string(bossesAlive) +
                " bosses are alive");
  return true;
}

bool InvariantChecker::CheckTimeScale(const Engine& engine) {
  float s = engine.TimeScale();
  // Both comparisons are exact, so a scale eased gradually between 1 and a slowIndex would fail.
  if (s == 1.0f) return true;
  for (int i = 0; i < slowIndexCount; ++i)
    if (s == slowIndices[i]) return true;
  return Fail("time scale: " + std::to_string(s) + " is neither 1 nor a slow power-up's slowIndex");
}

bool InvariantChecker::CheckMilestones(const Engine& engine) {
  const GameManager* gm = GameManager::In(engine);
  if (!gm || gm->GetGameState() != GameState::Playing) return true;
  const PlayerController* cube = gm->playerController;
  if (!cube || cube->IsDie()) return true;
  float x = cube->transform().position().x;
  if (InArena(RunState::Of(engine).gameMode)) {
    // A dash that meets nothing dies on the wall before it can use up the one stop point.
    if (poolsFull && cube->MileStoneList.empty())
      return Fail("milestones: the living cube at x = " + std::to_string(x) + " has no stop point left");
    return true;
  }
  if (RunState::Of(engine).gameMode != GameMode::Course) return true;
  if (cube->MileStoneList.empty()) return Fail("milestones: none is left ahead of the cube at x = " + std::to_string(x));
  // Written as a negated >= so that a NaN milestone fails too; a plain < would let it pass.
  if (!(cube->MileStoneList.back() >= x))
    return Fail("milestones: the last one, at x = " + std::to_string(cube->MileStoneList.back()) +
                ", lies behind the cube at x = " + std::to_string(x));
  return true;
}

bool InvariantChecker::CheckSomethingHappens(const Engine& engine) {
  if (!poolsFull) return true;
  const GameManager* gm = GameManager::In(engine);
  // With no game manager both counts are -1, so one appearing or going away also registers as a
  // change.
  Happenings now{Services::Of(engine).score.Current(), RunState::Of(engine).gameCount, engine.SceneLoads(),
                 gm ? gm->wavesPlaced : -1, gm ? gm->bossesPlaced : -1};
  if (!(now == seen)) {
    seen = now;
    idleSince = engine.GameTime();
    return true;
  }
  // Measured in game time, so the limit counts what the engine simulated, not how long the run
  // took. Exactly kIdleLimit seconds still passes.
  if (engine.GameTime() - idleSince <= kIdleLimit) return true;
  return Fail("liveness: nothing happened for " + std::to_string(static_cast<int>(kIdleLimit)) +
              " s of game time (no points, no death, no new wave or boss); score " + std::to_string(now.score));
}

}  // namespace Pellmora
