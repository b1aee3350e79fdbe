#pragma once
// The autoplayer: plays each mode as a decent player would, from what the screen shows: where the active
// objects are, how big their colliders are, and how they moved over the last frames. It never looks at
// the generator. Once per frame, before the step, Decide says whether to tap in that step.
//
// It plans over the next two seconds: for each coming frame, where the cube would be if it waited until
// then, and what a dash begun there would meet. Mode 0: of the moments at which a dash through the next
// column clears every hazard with a margin, take the one that picks up the column's pickup, else the
// lowest, else the soonest. Modes 1 and 2: the soonest moment at which the dash surely meets a target
// before any hazard (a sheet's gears, the wall), with a clear way back; a miss dies on the wall.
//
// A plan is kept while the world moves as it predicted (each body where its motion said, the cube where
// its bounce said), and only its far end is added to each frame; anything else makes a new plan. Only the
// bodies within the dash's reach are looked at. The window's title screen runs one behind the menu as a
// demo. It allocates nothing after its first frames (its buffers are reserved up front).
#include <cstdint>
#include <string>
#include <vector>

#include "gameplay/flow/game_mode.h"
#include "platform/engine/collider.h"
#include "platform/engine/math.h"
#include "platform/engine/tag.h"

namespace Pellmora {

class Engine;
class GameObject;
class PlayerController;

struct BotSettings {
  float margin = 0.08f;  // clearance kept from every hazard, world units
  // When above 0, a blind tap once this many seconds of game time have passed since the last one, so
  // that a long soak also misses, dies on the wall and restarts, however well the bot plays.
  float blunderSeconds = 0;
};

class Bot {
 public:
  explicit Bot(const BotSettings& settings = {});

  // The buttons to press in the next step (ReplayFrame::kMouse or 0); `realDt` is that step's real delta.
  uint8_t Decide(const Engine& engine, float realDt);
  // Decide, and press the tap into the engine's input.
  void Play(Engine& engine, float realDt);

  int Taps() const { return taps; }
  // How many plans were made afresh, for the benchmarks and the tests of plan reuse.
  int64_t PlansMade() const { return plansMade; }

 private:
  enum class Kind : uint8_t { Hazard, Target, Pickup };
  struct Track {
    const GameObject* object = nullptr;
    Vector2 position;
    Vector2 velocity{0, 0};
    Vector2 acceleration{0, 0};
    bool accelerationKnown = false;       // a steady acceleration has been measured
    float fallLow = 0, fallHigh = 0;      // the least and the most vertical acceleration measured so far
    int seen = 1;                         // frames in a row this object was seen
    int steady = 0;                       // frames in a row its velocity held
    int calm = 0;                         // frames in a row with no turn, jump or shake
  };
  struct Body {
    const GameObject* object;
    const GameObject* parent;
    Aabb box;
    Vector2 velocity;
    Vector2 acceleration;
    bool accelerationKnown;
    float fallLow, fallHigh;
    float originY;  // the object's own y, for telling when its motion turns
    int seen, steady, calm;
    bool riding;    // a hazard carried by a target (a sheet's gear): it moves as the target does
    bool sheet;     // a sheet: still, or shuttling at a steady speed between the band's edges
    bool floating;  // a floating stone: it shuttles between its own turning heights
    Kind kind;
    int path = -1;  // a shuttling body's (or its rider's) foreseen heights, an index into Plan::paths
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
  // The plan: what was seen when it was made, and the moments looked at so far.
  struct Plan {
    bool valid = false;
    bool trusted = false;   // every body's motion is one the plan can follow frame by frame
    int64_t start = 0;      // the bot's frame at which it was made
    float dt = 0;
    GameMode mode = GameMode::Course;
    float stop = 0;         // the stop point it dashes to
    float reachLow = 0, reachHigh = 0;  // the x range a dash or the waiting cube can touch
    float firstX = 0;  // no body comes further left than this while the plan lasts
    CubeShape shape{};
    std::vector<Body> bodies;      // within reach, as seen when planned
    std::vector<float> paths;      // kPathFrames foreseen y offsets per shuttling body
    std::vector<CubeMotion> wait;  // where the cube is j frames on if it has not tapped
    int window = 1;                // how many frames from now are looked at
    int horizon = 0;               // moments [0, horizon) are looked at
    bool blocked = false;          // the waiting cube meets a hazard at frame `horizon`
    int best = -1;                 // the moment chosen so far
    float bestScore = 0;
  };

  static bool KindOf(const Tag& tag, Kind& kind);
  void Observe(const Engine& engine, float stepDt);
  static void Follow(Track& t, const Track& last, float stepDt);
  void WatchCube(const PlayerController& cube, float gameDt);
  CubeShape ShapeOf(const PlayerController& cube) const;
  static void BounceStep(const PlayerController& cube, CubeMotion& motion, float gameDt);
  static void WaitStep(const PlayerController& cube, CubeMotion& motion, float gameDt);

  // Planning (bot_plan.cpp).
  uint8_t PlanStep(const PlayerController& cube, float gameDt);
  void MakePlan(const PlayerController& cube, float gameDt);
  // MakePlan's steps: where the cube and the reach start, the bodies in reach, the paths of the shuttling
  // ones, and whether the plan can be kept.
  void StartPlan(const PlayerController& cube, float gameDt);
  void TakeBodiesInReach(float gameDt);
  void TracePaths(float gameDt);
  void JudgeTrust();
  bool StillAsPlanned(const PlayerController& cube, float gameDt, int frame) const;
  void Extend(const PlayerController& cube, int frame);
  bool InReach(const Body& b) const;
  float PathOffset(const Body& b, int frame) const;
  Vector2 Moved(const Body& b, int frame) const;
  bool SurelyMet(const Body& target, const Aabb& cube, int frame) const;
  bool MaybeMet(const Body& target, const Aabb& cube, int frame) const;
  bool HitsHazard(const Aabb& box, int frame, const Body* hitTarget = nullptr, int hitFrame = 0) const;
  bool SafeRetreat(const PlayerController& cube, Vector3 from, int frame, const Body& hit) const;
  DashOutcome SimulateDash(const PlayerController& cube, Vector3 start, int frameOffset, bool stopAtTarget) const;

  // The objects the bot looks at (tagged as hazards, targets or pickups, or the super effect), gathered
  // once per scene: play creates and destroys nothing, so the list holds until the scene or its object
  // list changes. Each frame looks only at those in play: the contact step's colliders on active
  // objects, found here by address and taken in the order of this list (the objects' creation order).
  struct Watched {
    const GameObject* object;
    const Collider* collider;  // null for the super effect
    Kind kind;
    bool sheet = false;     // read from the name once, when gathered: a pooled object keeps its type
    bool floating = false;  // a floating stone
  };
  struct WatchedCollider {
    const Collider* collider;
    int index;  // into watched
    friend bool operator<(const WatchedCollider& l, const WatchedCollider& r) { return l.collider < r.collider; }
  };
  // An object tagged as the player, with its parts looked up once (no cast per frame).
  struct CubeCandidate {
    const GameObject* object;
    const PlayerController* controller;
    const Collider* collider;
  };
  void Gather(const Engine& engine);
  void GatherInPlay(const Engine& engine);  // the watched objects in play, into inPlay, in order

  BotSettings settings;
  std::vector<Watched> watched;
  std::vector<WatchedCollider> byCollider;  // sorted by address, for finding one; never walked in that order
  std::vector<int> uncollided;              // watched objects without a collider (the super effect)
  std::vector<int> inPlay;                  // this frame's, indices into watched, ascending
  std::vector<CubeCandidate> cubes;         // in the engine's object order
  const Collider* cubeCollider = nullptr;   // this frame's cube's
  // The engine's object list edits when gathered. Never addresses: a new object may take a released one's
  // memory in one build (or allocator) and not in another, and the bot must decide alike in every build.
  uint64_t watchedEdits = 0;
  bool gathered = false;
  std::vector<Track> tracks, lastTracks;
  std::vector<Body> bodies;
  Plan plan;
  CubeMotion cubeMotion;
  bool cubeSeen = false;
  bool lastCubeDashing = false;
  float lastDt = 0;
  bool superShown = false;  // the super power-up's effect is on screen
  int sceneLoads = -1;
  float sinceTap = 1e9f;  // seconds of game time since the bot last tapped
  float sinceBlunder = 0;  // seconds of game time since the last blind tap
  int64_t frame = 0;      // calls of Decide
  int taps = 0;
  int64_t plansMade = 0;
};

}  // namespace Pellmora
