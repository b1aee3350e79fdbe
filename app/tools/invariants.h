#pragma once
// The rules that hold after every frame of any run, checked by the soak and the starved-pool runs:
// - every pooled object is in its stock (inactive, under the pool) or in play (active), once;
// - PowerCount equals the power-ups on the course plus those running;
// - SheetCount equals the unbroken sheets of the wave, BossCount the bosses alive;
// - every position and scale is finite;
// - the time scale is 1 or a slow power-up's slowIndex;
// - in mode 0, while the cube lives and plays, a milestone lies ahead of it.
// Check names the first rule that is broken. It allocates nothing once its buffers have grown.
#include <string>
#include <vector>

namespace Pellmora {

class Engine;
class GameObject;

class InvariantChecker {
 public:
  InvariantChecker();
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

  std::vector<const GameObject*> owned;  // reused every frame
  std::string failure;
  // Counted in the pool walk, read by the counter checks.
  int powerUpsInPlay = 0;
  int sheetsUnbroken = 0;
  int bossesAlive = 0;
  float slowIndices[8] = {};  // the slow power-ups' time scales, gathered in the pool walk
  int slowIndexCount = 0;
};

}  // namespace Pellmora
