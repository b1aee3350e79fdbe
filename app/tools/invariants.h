#pragma once
// The rules that hold after every frame of any run, checked by the soak and the starved-pool runs:
// - every pooled object is in its stock (inactive, under the pool) or in play (active), once;
// - PowerCount equals the power-ups on the course plus those running;
// - SheetCount equals the unbroken sheets of the wave, BossCount the bosses alive;
// - every position and scale is finite;
// - the time scale is 1 or a slow power-up's slowIndex;
// - in mode 0, while the cube lives and plays, a milestone lies ahead of it.
// With full pools (the soak; not the starved runs, where the wall of modes 1 and 2 may be missing and
// nothing may be left to do) two more:
// - in modes 1 and 2, while the cube lives and plays, MileStoneList holds its stop point: a dash that
//   meets nothing dies on the wall before it can use the point up;
// - something happens at least every 60 s of game time: points, a death, a new wave or boss; a run that
//   neither goes on nor ends is a fault.
// Check names the first rule that is broken. It allocates nothing once its buffers have grown.
#include <cstdint>
#include <string>
#include <vector>

namespace Pellmora {

class Engine;
class GameObject;

class InvariantChecker {
 public:
  InvariantChecker();
  // Turns on the rules that need full pools.
  void PoolsFull(bool on) { poolsFull = on; }
  static constexpr double kIdleLimit = 60.0;  // seconds of game time with nothing happening
  // True when every rule holds; otherwise Failure() names the first broken one.
  bool Check(const Engine& engine);
  const std::string& Failure() const { return failure; }

 private:
  bool Fail(const std::string& what);
  void Note(const GameObject& pooled);      // any pooled object: gathers the slow power-ups' time scales
  void CountInPlay(const GameObject& o);   // a pooled object in play: power-ups, unbroken sheets, live bosses
  bool CheckPool(const Engine& engine);
  bool CheckCounters(const Engine& engine);
  bool CheckPositions(const Engine& engine);
  bool CheckTimeScale(const Engine& engine);
  bool CheckMilestones(const Engine& engine);
  bool CheckSomethingHappens(const Engine& engine);

  std::vector<const GameObject*> owned;  // reused every frame
  std::string failure;
  // Counted in the pool walk, read by the counter checks.
  int powerUpsInPlay = 0;
  int sheetsUnbroken = 0;
  int bossesAlive = 0;
  float slowIndices[8] = {};  // the slow power-ups' time scales, gathered in the pool walk
  int slowIndexCount = 0;
  // The liveness rule: what was last seen happen, and the game time since.
  struct Happenings {
    int64_t score = -1;
    int deaths = -1, sceneLoads = -1, waves = -1, bosses = -1;
    bool operator==(const Happenings&) const = default;
  };
  bool poolsFull = false;
  Happenings seen;
  double idleSince = 0;
};

}  // namespace Pellmora
