#pragma once
// The autoplayer: plays each mode as a decent player would, from what the screen shows: where the active
// objects are, how big their colliders are, and how they moved over the last frames. It never looks at
// the generator. Once per frame, before the step, Decide says whether to tap in that step.
//
// Mode 0: tap when a dash through the next column at the cube's height clears every hazard there, with a
// margin, allowing for how the hazards move; wait a little for a dash that also picks up the column's
// pickup. Modes 1 and 2: tap when the dash meets a target before any hazard (a sheet's gears).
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
  float margin = 0.08f;          // clearance kept from every hazard, world units
  float pickupPatience = 0.45f;  // seconds before the column after which any safe dash is taken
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
    int seen;  // frames in a row this object was seen
  };
  struct Body {
    Aabb box;
    Vector2 velocity;
    Kind kind;
  };
  struct DashOutcome {
    bool safe = true;      // no hazard touched before the dash ends or stops at a target
    bool hitsTarget = false;
    bool hitsPickup = false;
  };

  void Observe(const Engine& engine, float gameDt);
  DashOutcome SimulateDash(const PlayerController& cube, float targetX, float gameDt, bool stopAtTarget) const;
  uint8_t DecideCourse(const PlayerController& cube, float gameDt) const;
  uint8_t DecideTargets(const Engine& engine, const PlayerController& cube, float gameDt) const;

  BotSettings settings;
  std::vector<Track> tracks, lastTracks;
  std::vector<Body> bodies;
  int sceneLoads = -1;
  float sinceTap = 1e9f;  // seconds of game time since the bot last tapped
  int taps = 0;
};

}  // namespace Pellmora
