#pragma once
// A stone bar group ("BarGroup"): three bars, 4.5 apart, travelling endlessly up (group placed below y = 0)
// or down (at or above 0). A bar that leaves the band at one end joins the column at the other end, so the
// cube always faces a moving gate at the group's x. The group goes back to the pool, bars and all, once
// the cube is more than rangeOut past it.
#include <tuple>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/field.h"
#include "platform/engine/math.h"

namespace Pellmora {

class PlayerController;
class StoneBarController;
class Transform;

class StoneBarGroupController : public Behaviour {
 public:
  PlayerController* playerController = nullptr;        // found at the first activation
  std::vector<Transform*> barTrans;                    // the bars, in child order, built at the first activation
  std::vector<StoneBarController*> stoneBarController;  // their behaviours, same order
  int pointer = 0;  // the bar that leaves the band next: the top bar rising, the bottom bar falling
  int tail = 0;     // the bar at the other end of the column
  Vector3 dirVer;
  static constexpr float topLimit = 7.5f;  // a rising bar above this is recycled
  static constexpr float botLimit = -2.0f;  // a falling bar below this is recycled
  static constexpr float rangeOut = 6.0f;
  static constexpr float distance = 4.5f;  // the bars' vertical spacing
  float speedVer = 3.0f;                   // handed to each bar

  static constexpr auto Fields() { return std::tuple{Field("speedVer", &StoneBarGroupController::speedVer, NotNegative(100))}; }

  // Waits, then sets the column up from where the course placed the group.
  Routine SetStoneBar(float seconds);

 private:
  void OnActivate() override;
  void OnUpdate() override;
  void RecycleBar();
  // The ring works on indices 0..2: it runs only for exactly three bars.
  bool HasRing() const;

  bool activatedBefore = false;
};

}  // namespace Pellmora
