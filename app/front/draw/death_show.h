#pragma once
// What the player sees and hears when the cube dies, on screen only: a short white flash, a shake of
// the picture, a burst of pieces from the cube, a thud, and the cube's face turned to a dead one. It
// also names what killed the cube, for the game-over screen. None of it touches the game's state.
#include <array>
#include <string_view>
#include <vector>

#include "app/front/draw/canvas.h"
#include "gameplay/flow/game_mode.h"
#include "platform/engine/math.h"
#include "scene/look.h"

namespace Pellmora {

class Engine;
class GameObject;
class ScenePainter;
struct SceneFile;
struct View;

enum class DeathCause { None, Stone, Gear, Wall };

// "A STONE", "A GEAR", "THE WALL"; "" for None.
const char* DeathCauseWords(DeathCause cause);
// What an obstacle that ended a run is: a gear by its pool type, the wall by standing at the right
// edge in a mode that has one (the arena's), any other obstacle a stone.
DeathCause CauseOf(std::string_view obstacleName, float obstacleX, float rightEdge, GameMode mode);

class DeathShow {
 public:
  static constexpr float kFlashSeconds = 0.25f;
  static constexpr float kShakeSeconds = 0.45f;
  static constexpr float kShakePixels = 14.0f;
  static constexpr float kBurstSeconds = 1.1f;
  static constexpr int kPieces = 16;

  explicit DeathShow(const SceneFile& scene);

  // The cube of `engine` has just died (inside its contact step), at real time `now`.
  void OnDeath(const Engine& engine, GameMode mode, float now);
  // Forgets the death: a new run, or the start screen.
  void Clear() { cause = DeathCause::None, shown = false; }
  bool Showing() const { return shown; }
  // Reduced motion: no shake, no flash and no burst of pieces; the dead face still shows.
  void SetCalm(bool on) { calm = on; }
  DeathCause Cause() const { return cause; }

  // The picture's shake at `now`, in logical pixels.
  Pt Shake(float now) const;
  // Over the scene: the dead face on the cube and the burst of pieces.
  void DrawOverScene(Canvas& canvas, const Engine& engine, const View& view, const ScenePainter& painter,
                     float now) const;
  // Over everything: the flash.
  void DrawFlash(Canvas& canvas, float width, float height, float now) const;

 private:
  const GameObject* FindKiller(const Engine& engine, const GameObject& cube) const;

  std::vector<Look> deadLooks;  // each character's cube look with the dead face, made once
  bool shown = false;
  bool calm = false;
  DeathCause cause = DeathCause::None;
  float diedAt = 0;
  Vector3 at;  // the cube's centre when it died, in world units
  Rgba pieceFill{}, pieceLine{};
};

}  // namespace Pellmora
