#pragma once
// The autoplayer: plays each mode as a decent player would, from what the screen shows: where the active
// objects are, how big their colliders are, and how they moved over the last frames. It never looks at
// the generator. Once per frame, before the step, Decide says whether to tap in that step.
//
// Mode 0: of the moments over the next two seconds at which a dash through the next column would
// clear every hazard with a margin (allowing for how the hazards move, and for the cube's own bounce
// meanwhile), take the one that picks up the column's pickup, else the lowest, else the soonest. Modes 1 and 2: tap when the dash meets a target before any hazard (a sheet's gears).
//
// The window's title screen runs one behind the menu as a demo. It allocates nothing after its first
// frames (its buffers are reserved up front).
#include <cstdint>
#include <vector>

#include "platform/engine/collider.h"
#include "platform/engine/math.h"

namespace Pellmora {

class Engine;
class GameObject;
class PlayerController;

struct BotSettings {
  float margin = 0.08f;  // clearance kept from every hazard, world units
};

class Bot {
 public:
  explicit Bot(const BotSettings& settings = {});

  // The buttons to press in the next step (ReplayFrame::kMouse or 0); `realDt` is that step's real delta.
  uint8_t Decide(const Engine& engine, float realDt);
  // Decide, and press the tap into the engine's input.
  void Play(Engine& engine, float realDt);

  int Taps() const { return taps; }

 private:
  enum class Kind : uint8_t { Hazard, Target, Pickup };
  struct Track {
    const GameObject* object;
    Vector2 position;
    Vector2 velocity;
    Vector2 acceleration;
    bool accelerationKnown;  // a steady acceleration has been measured
    float fallLow, fallHigh;  // the least and the most vertical acceleration measured so far
    int seen;                 // frames in a row this object was seen
  };
  struct Body {
    Aabb box;
    Vector2 velocity;
    Vector2 acceleration;
    bool accelerationKnown;
    float fallLow, fallHigh;
    float originY;  // the object's own y, for telling when its motion turns
    bool riding;    // a hazard carried by a target (a sheet's gear): it stops when the target lands
    Kind kind;
  };
  struct DashOutcome {
    bool safe = true;      // no hazard touched before the dash ends or stops at a target
    bool hitsTarget = false;
    bool hitsPickup = false;
  };

  struct CubeShape {
    Vector2 offset;      // the collider's centre from the cube's origin
    float halfW, halfH;  // its half extents at scale 1
  };
  struct CubeMotion {
    Vector3 position;
    int dir = -1;
    float force = 1;
  };

  void Observe(const Engine& engine, float stepDt);
  void WatchCube(const PlayerController& cube, float gameDt);
  static CubeShape ShapeOf(const PlayerController& cube);
  static void BounceStep(const PlayerController& cube, CubeMotion& motion, float gameDt);
  static bool SurelyMet(const Body& target, const Aabb& cube, float time);
  bool HitsHazard(const Aabb& box, float time) const;
  bool SafeRetreat(const PlayerController& cube, const CubeShape& shape, Vector3 from, float time, float dt) const;
  DashOutcome SimulateDash(const PlayerController& cube, const CubeShape& shape, Vector3 start, float timeOffset,
                           float targetX, float gameDt, bool stopAtTarget) const;
  uint8_t DecideCourse(const PlayerController& cube, float gameDt) const;
  uint8_t DecideTargets(const PlayerController& cube, float gameDt) const;

  BotSettings settings;
  std::vector<Track> tracks, lastTracks;
  std::vector<Body> bodies;
  CubeMotion cubeMotion;
  bool cubeSeen = false;
  bool lastCubeDashing = false;
  float lastDt = 0;
  bool superShown = false;  // the super power-up's effect is on screen
  int sceneLoads = -1;
  float sinceTap = 1e9f;  // seconds of game time since the bot last tapped
  int taps = 0;
};

}  // namespace Pellmora
