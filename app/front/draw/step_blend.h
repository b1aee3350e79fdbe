#pragma once
// Smooth motion between fixed steps: the window draws more often than the game steps, so each drawn
// frame places every object between where it stood after the step before last and where it stands
// now, by the share of the next step that has gone by. The game's own state is never touched: only
// what is drawn moves, so replays and state hashes stay as they are.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace Pellmora {

class Engine;
class GameObject;

class StepBlend {
 public:
  // A move longer than this in one step is a jump (taken from the pool, placed anew): drawn where it
  // lands, not slid across the screen.
  static constexpr float kJump = 2.5f;
  static constexpr std::size_t kCapacity = 4096;  // objects remembered; reserved once

  StepBlend();
  // Just before a step: where every object stands now is where the blend starts from.
  void BeforeStep(const Engine& engine);
  // The share of the next step gone by, 0..1; 1 draws the step as it stands.
  void SetShare(float share);
  float Share() const { return share; }
  // Off: every object is drawn where it stands (drawing once per step).
  void SetOn(bool on) { enabled = on; }
  bool On() const { return enabled; }

  // Where to draw `object`: between its place before the last step and its place now.
  Vector3 PositionOf(const GameObject& object) const;

 private:
  const Vector3* Before(const GameObject& object) const;

  std::vector<std::pair<const GameObject*, Vector3>> before;  // sorted by object
  const Engine* engineSeen = nullptr;
  int sceneLoadSeen = -1;
  float share = 1;
  bool enabled = true;
};

}  // namespace Pellmora
