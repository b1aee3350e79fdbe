#include "app/tools/bot.h"

#include <algorithm>
#include <cmath>

#include "app/tools/replay.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"
#include "platform/engine/engine.h"

namespace Pellmora {

namespace {

// Faster than anything in the game moves: such a jump is a pooled object placed anew, not motion.
constexpr float kTeleportSpeed = 25.0f;
// More than the boss's fall or rise: the rest is a bounce, a turn or a shake.
constexpr float kSteadyAcceleration = 20.0f;
// Less than this is rounding, not acceleration: the object moves at a steady speed.
constexpr float kNoAcceleration = 0.5f;
// Targets turn where they meet these heights (a sheet's travel, the boss's bounce), so a prediction
// that takes one past them is not trusted.
constexpr float kTurnLow = 0.5f, kTurnHigh = 4.5f;
// How far inside a target the cube must meet it for the hit to count as sure: the boss's squash and
// stretch alone move its sides by more than a tenth.
constexpr float kTargetInset = 0.15f;
// How far ahead the course is planned, and what a choice is worth: the pickup, a unit of height, a frame.
constexpr float kPlanSeconds = 2.0f;
// How long the way back from a target is looked at.
constexpr float kRetreatSeconds = 1.0f;
constexpr int kMaxPlanFrames = 180;
constexpr float kPickupWorth = 10.0f;
constexpr float kWaitCost = 0.005f;
// The longest dash looked at: the width of the screen at dash speed takes far fewer frames.
constexpr int kMaxDashFrames = 90;

bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

Aabb Shifted(const Aabb& b, Vector2 d) { return {b.minX + d.x, b.minY + d.y, b.maxX + d.x, b.maxY + d.y}; }

Aabb Union(const Aabb& a, const Aabb& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

Aabb Around(Vector2 centre, float halfW, float halfH) {
  return {centre.x - halfW, centre.y - halfH, centre.x + halfW, centre.y + halfH};
}

}  // namespace

Bot::Bot(const BotSettings& s) : settings(s) {
  tracks.reserve(512);
  lastTracks.reserve(512);
  bodies.reserve(512);
}

void Bot::Play(Engine& engine, float realDt) {
  if (Decide(engine, realDt) & ReplayFrame::kMouse) engine.input.PressMouse(0);
}

// What is on the screen now, and how each thing moved over the last step (`stepDt`, that step's game time).
void Bot::Observe(const Engine& engine, float stepDt) {
  if (engine.SceneLoads() != sceneLoads) {
    // A reload destroyed everything remembered; a new object may even reuse an old one's address.
    sceneLoads = engine.SceneLoads();
    tracks.clear();
    cubeSeen = false;
  }
  std::swap(tracks, lastTracks);
  tracks.clear();
  bodies.clear();
  superShown = false;
  for (const auto& o : engine.Objects()) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    if (o->name == "SuperEfx") superShown = true;
    Kind kind;
    if (o->tag == "Obstacle")
      kind = Kind::Hazard;
    else if (o->tag == "Target")
      kind = Kind::Target;
    else if (o->tag == "Diamond" || o->tag == "PowerUp")
      kind = Kind::Pickup;
    else
      continue;
    const Collider* c = o->GetComponent<Collider>();
    if (!c || !c->enabled) continue;
    Vector3 p = o->transform.position();
    Track t{o.get(), {p.x, p.y}, {0, 0}, {0, 0}, false, 0, 0, 1};
    for (const Track& last : lastTracks) {
      if (last.object != o.get()) continue;
      if (stepDt > 0) {
        Vector2 v{(t.position.x - last.position.x) / stepDt, (t.position.y - last.position.y) / stepDt};
        if (std::hypot(v.x, v.y) < kTeleportSpeed) {
          t.velocity = v;
          t.seen = last.seen + 1;
          t.acceleration = last.acceleration;
          t.accelerationKnown = last.accelerationKnown;
          t.fallLow = last.fallLow;
          t.fallHigh = last.fallHigh;
          if (last.seen > 1) {
            Vector2 a{(v.x - last.velocity.x) / stepDt, (v.y - last.velocity.y) / stepDt};
            // A turn or a shake is no steady acceleration: the one seen before it goes on (a bounce
            // falls as it rose).
            if (std::hypot(a.x, a.y) <= kSteadyAcceleration) {
              t.fallLow = t.accelerationKnown ? std::min(t.fallLow, a.y) : a.y;
              t.fallHigh = t.accelerationKnown ? std::max(t.fallHigh, a.y) : a.y;
              t.acceleration = a;
              t.accelerationKnown = true;
            }
          }
        }
      }
      break;
    }
    tracks.push_back(t);
    bool riding = o->parent() && o->parent()->tag == "Target";
    bodies.push_back(
        {c->Bounds(), t.velocity, t.acceleration, t.accelerationKnown, t.fallLow, t.fallHigh, p.y, riding, kind});
  }
}

// A target is met for sure when the cube meets it, well inside its edges, however it moves within what
// was seen of it: at its latest acceleration and at the least and the most seen so far (the boss falls as
// it rises, and stands still while it shakes), and, for one seen moving only at a steady speed, also if it
// stops where it is. A moving target whose motion is not yet known, or that
// would have turned by then, is not counted on. The hit is only counted before the dash reaches its stop
// point (checked by the caller): met only there, the dash arrives first and the stop point is used up.
bool Bot::SurelyMet(const Body& b, const Aabb& cube, float time) {
  // A target that moves at a steady speed may also stop where it stands (a sheet that lands or turns).
  const bool mayStop = std::abs(b.fallLow) < kNoAcceleration && std::abs(b.fallHigh) < kNoAcceleration;
  const float ay[3] = {b.acceleration.y, b.fallLow, b.fallHigh};
  for (int variant = 0; variant < 4; ++variant) {
    if (variant == 3 && !mayStop) break;
    float a = variant < 3 ? ay[variant] : 0;
    float speed = variant < 3 ? 1.0f : 0.0f;
    Vector2 moved{speed * (b.velocity.x * time + 0.5f * b.acceleration.x * time * time),
                  speed * (b.velocity.y * time + 0.5f * a * time * time)};
    if (b.velocity.y != 0 || a != 0) {
      float y = b.originY + moved.y;
      if (!b.accelerationKnown || y < kTurnLow || y > kTurnHigh) return false;
    }
    Aabb at = Shifted(b.box, moved);
    Aabb sure{at.minX + kTargetInset, at.minY + kTargetInset, at.maxX - kTargetInset, at.maxY - kTargetInset};
    if (!Overlaps(cube, sure)) return false;
  }
  return true;
}

Bot::CubeShape Bot::ShapeOf(const PlayerController& cube) {
  CubeShape shape;
  const Transform& t = cube.transform();
  const Collider* collider = cube.gameObject().GetComponent<Collider>();
  Vector3 p = t.position();
  Aabb now = collider->Bounds();
  shape.offset = {(now.minX + now.maxX) * 0.5f - p.x, (now.minY + now.maxY) * 0.5f - p.y};
  float sx = std::max(std::abs(t.localScale.x), 1e-3f), sy = std::max(std::abs(t.localScale.y), 1e-3f);
  shape.halfW = (now.maxX - now.minX) * 0.5f / sx;
  shape.halfH = (now.maxY - now.minY) * 0.5f / sy;
  return shape;
}

bool Bot::HitsHazard(const Aabb& box, float time) const {
  for (const Body& b : bodies) {
    if (b.kind != Kind::Hazard) continue;
    Vector2 ahead{b.velocity.x * time, b.velocity.y * time};
    Aabb at = Shifted(b.box, ahead);
    // A hazard that rides a target may stop or turn on the way (a sheet's gears when the sheet lands or
    // turns): it may be anywhere its speed could take it, either way.
    if (b.riding) at = Union(Shifted(b.box, {-ahead.x, -ahead.y}), at);
    if (Overlaps(box, at)) return true;
  }
  return false;
}

Bot::DashOutcome Bot::SimulateDash(const PlayerController& cube, const CubeShape& shape, Vector3 start,
                                   float timeOffset, float targetX, float dt, bool stopAtTarget) const {
  DashOutcome out;
  // The dash look turns the cube wide and flat within its first step.
  float halfW = shape.halfW * std::min(1.0f + 15 * dt, 1.6f);
  float halfH = shape.halfH * std::max(1.0f - 15 * dt, 0.45f);
  float m = settings.margin;

  // The step that takes the tap: sideways motion (mode 0), the tap fixes the dash height, then one
  // bounce step, which a dash that has just begun takes from the top speed of a fall.
  Vector3 q = start;
  if (GameManager::gameMode == GameMode::Course) q.x += cube.speedHor * dt;
  Vector3 target{targetX, start.y, 0};
  if (q.y <= PlayerController::posYBounce)
    q.y += 3.5f * cube.speedVer * dt;
  else
    q.y -= cube.speedVer * dt;

  bool arrived = false;
  int after = 0;
  for (int k = 0; k < kMaxDashFrames; ++k) {
    if (k > 0) {
      if (!arrived && q.x < target.x) {
        q = MoveTowards(q, target, cube.speedDash * dt);
      } else {
        // Arrived: the cube falls back into its bounce from here; a few frames more are looked at.
        arrived = true;
        if (++after > 3) break;
        q.y -= cube.speedVer * dt * static_cast<float>(after);
        if (GameManager::gameMode == GameMode::Course) q.x += cube.speedHor * dt;
      }
    }
    float time = timeOffset + static_cast<float>(k + 1) * dt;
    Vector2 centre{q.x + shape.offset.x, q.y + shape.offset.y};
    if (HitsHazard(Around(centre, halfW + m, halfH + m), time)) {
      out.safe = false;
      return out;
    }
    Aabb solid = Around(centre, std::max(halfW - 0.05f, 0.01f), std::max(halfH - 0.05f, 0.01f));
    bool hitTarget = false;
    for (const Body& b : bodies) {
      if (b.kind == Kind::Target && q.x < target.x && SurelyMet(b, solid, time)) hitTarget = true;
      if (b.kind == Kind::Pickup && Overlaps(solid, Shifted(b.box, {b.velocity.x * time, b.velocity.y * time})))
        out.hitsPickup = true;
    }
    if (hitTarget) {
      out.hitsTarget = true;
      if (stopAtTarget) {
        out.safe = SafeRetreat(cube, shape, q, time, dt);
        return out;
      }
    }
  }
  return out;
}

// After a target stops the dash, the cube eases back left toward x = -2 and falls back into its bounce,
// past whatever hangs beside the target: that way back must be clear too.
bool Bot::SafeRetreat(const PlayerController& cube, const CubeShape& shape, Vector3 from, float time,
                      float dt) const {
  CubeMotion c{from, -1, 1.0f};
  const float halfW = shape.halfW * 1.5f + settings.margin, halfH = shape.halfH * 1.2f + settings.margin;
  const int frames = std::min(static_cast<int>(kRetreatSeconds / dt) + 1, kMaxPlanFrames);
  for (int k = 1; k <= frames; ++k) {
    if (c.position.x >= cube.LimitLeft) c.position.x += (-2.0f - c.position.x) * std::min(dt * 1.4f, 1.0f);
    const float x = c.position.x;
    BounceStep(cube, c, dt);
    c.position.x = x;
    Vector2 centre{c.position.x + shape.offset.x, c.position.y + shape.offset.y};
    if (HitsHazard(Around(centre, halfW, halfH), time + static_cast<float>(k) * dt)) return false;
  }
  return true;
}

// One frame of the cube's bounce as the game moves it (sideways, then the floor and top tests, the move,
// the change of speed), for looking ahead at where it will be.
void Bot::BounceStep(const PlayerController& cube, CubeMotion& c, float dt) {
  c.position.x += cube.speedHor * dt;
  if (c.position.y <= PlayerController::posYBounce) {
    c.dir = 1;
    c.force = 3.5f;
  }
  if (c.position.y >= PlayerController::posYFall) {
    c.dir = -1;
    c.force = 1.0f;
  }
  c.position.y += static_cast<float>(c.dir) * dt * cube.speedVer * c.force;
  float next = c.force + dt * 3 * static_cast<float>(-c.dir);
  if (next > cube.forceLimit) c.force = next;
}

uint8_t Bot::DecideCourse(const PlayerController& cube, float dt) const {
  // Look ahead over the next two seconds: each frame in which a tap would be safe is a choice.
  // The best one takes the column's pickup, else passes lowest (from low down the cube sweeps every
  // height soonest after it lands, so the next column's band comes round in time), else comes soonest.
  // Tap only when the best choice is now; the plan is made again every frame.
  float stop = cube.MileStoneList.front();
  CubeShape shape = ShapeOf(cube);
  CubeMotion c = cubeMotion;
  int frames = std::min(static_cast<int>(kPlanSeconds / dt) + 1, kMaxPlanFrames);
  int best = -1;
  float bestScore = 0;
  for (int j = 0; j < frames; ++j) {
    float time = static_cast<float>(j) * dt;
    DashOutcome dash = SimulateDash(cube, shape, c.position, time, stop, dt, false);
    if (dash.safe) {
      float score = (dash.hitsPickup ? kPickupWorth : 0.0f) - c.position.y - kWaitCost * static_cast<float>(j);
      if (best < 0 || score > bestScore) {
        best = j;
        bestScore = score;
      }
    }
    // Waiting one more frame: the cube bounces on, and must not drift into anything meanwhile.
    BounceStep(cube, c, dt);
    Vector2 centre{c.position.x + shape.offset.x, c.position.y + shape.offset.y};
    if (HitsHazard(Around(centre, shape.halfW + settings.margin, shape.halfH * 1.2f + settings.margin), time + dt))
      break;
  }
  return best == 0 ? ReplayFrame::kMouse : 0;
}

uint8_t Bot::DecideTargets(const PlayerController& cube, float dt) const {
  bool anyTarget = std::any_of(bodies.begin(), bodies.end(), [](const Body& b) { return b.kind == Kind::Target; });
  if (!anyTarget) return 0;
  // Under the super effect the dash flies at a target and no hazard can hurt.
  if (superShown) return ReplayFrame::kMouse;
  // A dash that meets nothing strands the cube at its stop point, so only a sure hit is taken.
  DashOutcome dash =
      SimulateDash(cube, ShapeOf(cube), cube.transform().position(), 0, cube.MileStoneList.front(), dt, true);
  return dash.safe && dash.hitsTarget ? ReplayFrame::kMouse : 0;
}

// How the cube moves, from how it moved over the last frame: the speed gives the bounce's force and
// direction; a dash that just ended leaves it falling from the top speed of a fall.
void Bot::WatchCube(const PlayerController& cube, float dt) {
  Vector3 p = cube.transform().position();
  CubeMotion& c = cubeMotion;
  if (cube.IsDash || !cubeSeen || lastCubeDashing) {
    c.dir = -1;
    c.force = 1.0f;
  } else if (lastDt > 0 && cube.speedVer > 0) {
    float v = (p.y - c.position.y) / lastDt;
    c.dir = v > 0 ? 1 : -1;
    c.force = std::abs(v) / cube.speedVer;
    float next = c.force + lastDt * 3 * static_cast<float>(-c.dir);
    if (next > cube.forceLimit) c.force = next;
  }
  c.position = p;
  cubeSeen = true;
  lastCubeDashing = cube.IsDash;
  lastDt = dt;
}

uint8_t Bot::Decide(const Engine& engine, float realDt) {
  float dt = realDt * engine.TimeScale();  // the coming step's game time
  Observe(engine, lastDt > 0 ? lastDt : dt);
  const GameObject* cubeObject = engine.FindWithTag("Player");
  const PlayerController* cube = cubeObject ? cubeObject->GetComponent<PlayerController>() : nullptr;
  if (cube) WatchCube(*cube, dt);
  if (!cube || cube->IsDie() || cube->IsDash) return 0;
  sinceTap += dt;  // the game's cooldown counts only frames without a dash
  if (!cube->isPlay || cube->MileStoneList.empty()) return 0;
  if (!cubeObject->GetComponent<Collider>()) return 0;
  // A tap inside the cooldown is refused by the game; the bot does not waste one.
  if (sinceTap <= cube->timeCooldown + 0.5f * dt) return 0;
  uint8_t press = 0;
  switch (GameManager::gameMode) {
    case GameMode::Course:
      if (!cube->IsSuper) press = DecideCourse(*cube, dt);
      break;
    case GameMode::Sheets:
    case GameMode::Boss:
      press = DecideTargets(*cube, dt);
      break;
    default:
      break;
  }
  if (press) {
    sinceTap = 0;
    ++taps;
  }
  return press;
}

}  // namespace Pellmora
