// The bot's plan: where the cube will be while it waits, what a dash begun at each coming frame meets,
// and whether the world still moves as the plan foresaw.
#include <algorithm>
#include <cmath>

#include "app/tools/bot.h"
#include "app/tools/replay.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/player/player_controller.h"

namespace Pellmora {

namespace {

// Targets turn where they meet these heights (a sheet's travel, the boss's bounce), so a prediction
// that takes one past them is not trusted, or, for a sheet, turns it there as the game does.
constexpr float kTurnLow = 0.5f, kTurnHigh = 4.5f;
// A sheet travels at a steady speed below this; it falls in faster.
constexpr float kShuttleSpeed = 3.0f;
// A floating stone turns down at or above the first height and up below the second, after its move.
constexpr float kFloatTurnHigh = 5.0f, kFloatTurnLow = 0.5f, kFloatSpeed = 3.5f;
// How far inside a target the cube must meet it for the hit to count as sure: the boss's squash and
// stretch alone move its sides by more than a tenth.
constexpr float kTargetInset = 0.15f;
// A hit sheet shakes (0.15 at most, for 0.1 s) and then stands where the hit found it: its gears lag
// their foreseen heights by up to this many frames from the hit on.
constexpr float kShakeAmplitude = 0.15f;
constexpr int kShakeLag = 5;
// The boss's speed is trusted once measured over this many frames in a row free of a turn or a shake.
constexpr int kBossCalm = 1;
// How far ahead the course is planned, and what a choice is worth: the pickup, a unit of height, a frame.
constexpr float kPlanSeconds = 2.0f;
// How long the way back from a target is looked at.
constexpr float kRetreatSeconds = 1.0f;
constexpr int kMaxPlanFrames = 180;
constexpr float kPickupWorth = 10.0f;
constexpr float kWaitCost = 0.005f;
// The longest dash looked at: the width of the screen at dash speed takes far fewer frames.
constexpr int kMaxDashFrames = 90;
// The frames a sheet's path is foreseen for: the window, a dash and the way back.
constexpr int kPathFrames = 256;
// At most this many shuttling bodies have their paths foreseen in one plan.
constexpr std::size_t kMaxPaths = 64;
// A plan lives at most this many frames, so its waiting cube fits the buffer reserved for it.
constexpr int kMaxWaitFrames = 250;
// Closer than this to where the plan foresaw it, a body or the cube moved as foreseen.
constexpr float kMatch = 0.01f;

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

bool Near(float a, float b) { return std::abs(a - b) < kMatch; }

}  // namespace

// A tap now, if the plan's best moment has come. The plan is made afresh only when the world left it.
uint8_t Bot::PlanStep(const PlayerController& cube, float dt) {
  // No time, no plan: its frame counts divide by the step, and a float too large for an int converts to
  // whatever the compiler makes of it, differently from build to build.
  if (!(dt > 0)) {
    plan.valid = false;
    return 0;
  }
  int k = plan.valid ? static_cast<int>(frame - plan.start) : -1;
  if (k < 0 || !StillAsPlanned(cube, dt, k)) {
    MakePlan(cube, dt);
    k = 0;
  }
  Extend(cube, k);
  if (plan.best != k) return 0;
  plan.valid = false;  // the dash changes everything
  return ReplayFrame::kMouse;
}

bool Bot::InReach(const Body& b) const {
  if (b.kind == Kind::Pickup && plan.mode != GameMode::Course) return false;  // only the course's choice weighs pickups
  const float drift = std::abs(b.velocity.x) * static_cast<float>(plan.window + kMaxDashFrames) * plan.dt;
  return b.box.maxX + drift >= plan.reachLow && b.box.minX - drift <= plan.reachHigh;
}

void Bot::MakePlan(const PlayerController& cube, float dt) {
  StartPlan(cube, dt);
  TakeBodiesInReach(dt);
  TracePaths(dt);
  JudgeTrust();
}

void Bot::StartPlan(const PlayerController& cube, float dt) {
  ++plansMade;
  plan.valid = true;
  plan.start = frame;
  plan.dt = dt;
  plan.mode = RunState::Of(cube.World()).gameMode;
  plan.stop = cube.MileStoneList.front();
  plan.shape = ShapeOf(cube);
  plan.horizon = 0;
  plan.blocked = false;
  plan.best = -1;
  plan.bestScore = 0;
  plan.wait.clear();
  plan.wait.push_back(cubeMotion);
  plan.window = std::min(static_cast<int>(kPlanSeconds / dt) + 1, kMaxPlanFrames);

  // The x range a dash or the waiting cube can touch: from the cube (or, in modes 1 and 2, the point it
  // eases back to) to the stop point, and on in mode 0 as far as the cube travels meanwhile.
  const float x = cubeMotion.position.x;
  const float side = plan.shape.halfW * 1.6f + settings.margin + 1.0f;
  const float travel = plan.mode == GameMode::Course ? cube.speedHor * dt * static_cast<float>(plan.window + 4) : 0.0f;
  plan.reachLow = std::min(x, plan.mode == GameMode::Course ? x : PlayerController::kEaseBackX) - side;
  plan.reachHigh = std::max(plan.stop, x + travel) + side;
}

void Bot::TakeBodiesInReach(float dt) {
  plan.bodies.clear();
  plan.firstX = 1e9f;
  const float lasts = static_cast<float>(kMaxWaitFrames + kMaxDashFrames + kMaxPlanFrames) * dt;
  for (const Body& b : bodies) {
    if (!InReach(b)) continue;
    plan.bodies.push_back(b);
    // Either way: a rider whose target is not followed may be where its speed takes it, or back; a
    // shaking one a little further.
    plan.firstX = std::min(plan.firstX, b.box.minX - std::abs(b.velocity.x) * lasts - kShakeAmplitude);
  }
}

// A sheet seen moving at a steady speed shuttles between the band's edges, its gears with it; a floating
// stone between its own heights.
void Bot::TracePaths(float dt) {
  plan.paths.clear();
  for (Body& b : plan.bodies) {
    b.path = -1;
    if (!(b.sheet || b.floating) || b.seen < 3 || b.steady < 1 || std::abs(b.velocity.x) > 1e-3f)
      continue;
    const float speed = std::abs(b.velocity.y);
    if (speed < 1e-4f || speed > (b.sheet ? kShuttleSpeed : kFloatSpeed)) continue;
    // A fixed count, not the buffer's capacity, which is the standard library's to choose.
    if (plan.paths.size() + kPathFrames > kMaxPaths * kPathFrames) continue;
    b.path = static_cast<int>(plan.paths.size() / kPathFrames);
    const float step = speed * dt;
    bool down = b.velocity.y < 0;
    float y = b.originY;
    plan.paths.push_back(0);
    for (int n = 1; n < kPathFrames; ++n) {
      if (b.sheet) {
        // Down while above the low edge, then up while below the high one; the turn is made before the move.
        if (down && !(y > kTurnLow)) down = false;
        if (!down && !(y < kTurnHigh)) down = true;
        y += down ? -step : step;
      } else {
        // The move, then the turn.
        y += down ? -step : step;
        if (!down && y >= kFloatTurnHigh) down = true;
        if (down && y < kFloatTurnLow) down = false;
      }
      plan.paths.push_back(y - b.originY);
    }
  }
}

// Each body's motion must be one the plan follows frame by frame for the plan to be kept.
void Bot::JudgeTrust() {
  plan.trusted = true;
  for (Body& b : plan.bodies) {
    const bool steady = b.seen >= 3 && b.steady >= 1;
    const bool still = steady && b.velocity.x == 0 && b.velocity.y == 0;
    bool followed = true;
    if (b.kind == Kind::Target) {
      followed = b.sheet && (b.path >= 0 || still);
    } else if (b.kind == Kind::Hazard && b.riding) {
      followed = false;
      for (const Body& p : plan.bodies) {
        if (p.object != b.parent) continue;
        b.path = p.path;
        followed = p.path >= 0 || (p.seen >= 3 && p.steady >= 1 && p.velocity.y == 0 && p.velocity.x == 0);
        break;
      }
    } else if (b.kind == Kind::Hazard) {
      followed = steady && (!b.floating || b.path >= 0 || still);
    }
    plan.trusted = plan.trusted && followed;
  }
  // A plan that cannot be kept is only worth its first moment; made anew next frame anyway. The course
  // still weighs the whole window.
  if (!plan.trusted && plan.mode != GameMode::Course) plan.window = 1;
}

// The world moves as planned: the cube is where its waiting motion put it, and every body within reach is
// the one planned for and where its motion put it.
bool Bot::StillAsPlanned(const PlayerController& cube, float dt, int k) const {
  if (!plan.trusted || dt != plan.dt || RunState::Of(cube.World()).gameMode != plan.mode) return false;
  if (cube.MileStoneList.front() != plan.stop) return false;
  if (k >= static_cast<int>(plan.wait.size()) || k + plan.window >= kMaxWaitFrames) return false;
  const Vector3 foreseen = plan.wait[static_cast<std::size_t>(k)].position;
  if (!Near(foreseen.x, cubeMotion.position.x) || !Near(foreseen.y, cubeMotion.position.y)) return false;
  std::size_t i = 0;
  for (const Body& b : bodies) {
    if (!InReach(b)) continue;
    if (i >= plan.bodies.size()) return false;
    const Body& p = plan.bodies[i++];
    if (p.object != b.object) return false;
    if (p.kind == Kind::Pickup) continue;  // its bob changes no choice worth a new plan
    const Aabb at = Shifted(p.box, Moved(p, k));
    if (!Near(at.minX, b.box.minX) || !Near(at.minY, b.box.minY)) return false;
  }
  return i == plan.bodies.size();
}

// Look at the moments up to `k` + the window: each one's dash, then one more frame of waiting.
void Bot::Extend(const PlayerController& cube, int k) {
  const int end = k + plan.window;
  const float m = settings.margin;
  const CubeShape& shape = plan.shape;
  while (!plan.blocked && plan.horizon < end) {
    if (plan.mode != GameMode::Course && plan.best >= 0) break;  // the soonest sure hit is taken; nothing later beats it
    const int j = plan.horizon;
    const CubeMotion c = plan.wait[static_cast<std::size_t>(j)];
    DashOutcome dash = SimulateDash(cube, c.position, j, plan.mode != GameMode::Course);
    if (plan.mode == GameMode::Course) {
      // The best takes the column's pickup, else passes lowest (from low down the cube sweeps every
      // height soonest after it lands, so the next column's band comes round in time), else comes soonest.
      float score = (dash.hitsPickup ? kPickupWorth : 0.0f) - c.position.y - kWaitCost * static_cast<float>(j);
      if (dash.safe && (plan.best < 0 || score > plan.bestScore)) {
        plan.best = j;
        plan.bestScore = score;
      }
    } else if (dash.safe && dash.hitsTarget) {
      plan.best = j;
    }
    // Waiting one more frame: the cube moves on, and must not drift into anything meanwhile.
    CubeMotion next = c;
    WaitStep(cube, next, plan.dt);
    Vector2 centre{next.position.x + shape.offset.x, next.position.y + shape.offset.y};
    if (HitsHazard(Around(centre, shape.halfW + m, shape.halfH * 1.2f + m), j + 1))
      plan.blocked = true;
    else
      plan.wait.push_back(next);
    ++plan.horizon;
  }
}

float Bot::PathOffset(const Body& b, int n) const {
  if (b.path < 0) return 0;
  const int frameAt = std::min(n, kPathFrames - 1);  // a path's last frame stands for any later one
  return plan.paths[static_cast<std::size_t>(b.path * kPathFrames + frameAt)];
}

// Where a body has gone `n` frames after the plan was made, by its foreseen motion: a shuttling sheet
// and its riders along their path, anything else at its speed.
Vector2 Bot::Moved(const Body& b, int n) const {
  if (b.path >= 0) return {0, PathOffset(b, n)};

  const float t = static_cast<float>(n) * plan.dt;
  return {b.velocity.x * t, b.velocity.y * t};
}

// A target is met for sure when the cube meets it, well inside its edges, however it moves within what
// was seen of it. A sheet is still or shuttles along its path. The boss: at its latest acceleration and at
// the least and the most seen so far (it falls as it rises, and stands still while it shakes), and, if it
// was seen moving only at a steady speed, also if it stops where it is. A moving target whose motion is
// not yet known, or that would have turned by then, is not counted on. The hit is only counted before the
// dash reaches its stop point (checked by the caller): met only there, the dash arrives first.
bool Bot::SurelyMet(const Body& b, const Aabb& cube, int n) const {
  auto inset = [](const Aabb& at) {
    return Aabb{at.minX + kTargetInset, at.minY + kTargetInset, at.maxX - kTargetInset, at.maxY - kTargetInset};
  };
  if (b.sheet) {
    const bool still = b.seen >= 3 && b.steady >= 1 && b.velocity.x == 0 && b.velocity.y == 0;
    if (b.path < 0 && !still) return false;  // falling in, or shaking from a hit
    return Overlaps(cube, inset(Shifted(b.box, Moved(b, n))));
  }
  // Its speed must have been measured over frames free of a bounce's turn and a hit's shake.
  if ((b.velocity.y != 0 || b.velocity.x != 0) && b.calm < kBossCalm) return false;
  const float time = static_cast<float>(n) * plan.dt;
  const bool mayStop = std::abs(b.fallLow) < 0.5f && std::abs(b.fallHigh) < 0.5f;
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
    if (!Overlaps(cube, inset(Shifted(b.box, moved)))) return false;
  }
  return true;
}

// The cube may touch the target where its motion most likely takes it: a contact the plan cannot count on
// and cannot rule out, so the way back from there must be clear as well.
bool Bot::MaybeMet(const Body& b, const Aabb& cube, int n) const {
  Vector2 moved = Moved(b, n);
  if (!b.sheet) {
    const float t = static_cast<float>(n) * plan.dt;
    moved.x += 0.5f * b.acceleration.x * t * t;
    moved.y += 0.5f * b.acceleration.y * t * t;
  }
  Aabb at = Shifted(b.box, moved);
  if (b.sheet && b.path < 0 && (b.velocity.x != 0 || b.velocity.y != 0)) at = Union(at, b.box);
  return Overlaps(cube, at);
}

// Whether `box` meets a hazard `n` frames after the plan was made. After a hit on a sheet at `hitFrame`,
// that sheet's gears shake and lag their path.
bool Bot::HitsHazard(const Aabb& box, int n, const Body* hitTarget, int hitFrame) const {
  if (box.maxX <= plan.firstX) return false;  // short of everything: the dash's first frames, the way back
  for (const Body& b : plan.bodies) {
    if (b.kind != Kind::Hazard) continue;
    Aabb at;
    if (b.path >= 0) {
      at = Shifted(b.box, {0, PathOffset(b, n)});
      if (b.riding && hitTarget && b.parent == hitTarget->object) {
        for (int lag = 1; lag <= kShakeLag && n - lag >= hitFrame; ++lag)
          at = Union(at, Shifted(b.box, {0, PathOffset(b, n - lag)}));
        at = {at.minX - kShakeAmplitude, at.minY - kShakeAmplitude, at.maxX + kShakeAmplitude,
              at.maxY + kShakeAmplitude};
      }
    } else {
      const float t = static_cast<float>(n) * plan.dt;
      Vector2 ahead{b.velocity.x * t, b.velocity.y * t};
      at = Shifted(b.box, ahead);
      // A hazard that rides a target whose motion is not followed (a sheet falling in or shaking) may be
      // anywhere its speed could take it, either way.
      if (b.riding) at = Union(Shifted(b.box, {-ahead.x, -ahead.y}), at);
    }
    if (Overlaps(box, at)) return true;
  }
  return false;
}

// What a dash begun `frameOffset` frames after the plan was made, from `start`, meets.
Bot::DashOutcome Bot::SimulateDash(const PlayerController& cube, Vector3 start, int frameOffset,
                                   bool stopAtTarget) const {
  DashOutcome out;
  const CubeShape& shape = plan.shape;
  const float dt = plan.dt;
  // The dash look turns the cube wide and flat within its first step.
  float halfW = shape.halfW * std::min(1.0f + PlayerController::kDashSquashRate * dt, 1.6f);
  float halfH = shape.halfH * std::max(1.0f - PlayerController::kDashSquashRate * dt, 0.45f);
  float m = settings.margin;

  // The step that takes the tap: sideways motion, the tap fixes the dash height, then one bounce step,
  // which a dash that has just begun takes from the top speed of a fall.
  CubeMotion tap{start, -1, 1.0f};
  if (plan.mode == GameMode::Course)
    tap.position.x += cube.speedHor * dt;
  else if (tap.position.x >= cube.LimitLeft)
    tap.position.x = PlayerController::EasedBackX(tap.position.x, dt);
  Vector3 q = tap.position;
  Vector3 target{plan.stop, q.y, 0};
  if (q.y <= PlayerController::posYBounce)
    q.y += PlayerController::kLaunch * cube.speedVer * dt;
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
        if (plan.mode == GameMode::Course) q.x += cube.speedHor * dt;
      }
    }
    const int n = frameOffset + k + 1;
    Vector2 centre{q.x + shape.offset.x, q.y + shape.offset.y};
    if (HitsHazard(Around(centre, halfW + m, halfH + m), n)) {
      out.safe = false;
      return out;
    }
    if (centre.x + halfW <= plan.firstX) continue;
    Aabb solid = Around(centre, std::max(halfW - 0.05f, 0.01f), std::max(halfH - 0.05f, 0.01f));
    const Body* hit = nullptr;
    for (const Body& b : plan.bodies) {
      if (b.kind == Kind::Target && q.x < target.x) {
        if (SurelyMet(b, solid, n)) {
          if (!hit) hit = &b;
        } else if (stopAtTarget && MaybeMet(b, Around(centre, halfW, halfH), n) && !SafeRetreat(cube, q, n, b)) {
          out.safe = false;  // it may stop here, and the way back from here is not clear
          return out;
        }
      }
      if (b.kind == Kind::Pickup && Overlaps(solid, Shifted(b.box, Moved(b, n)))) out.hitsPickup = true;
    }
    if (hit) {
      out.hitsTarget = true;
      if (stopAtTarget) {
        out.safe = SafeRetreat(cube, q, n, *hit);
        return out;
      }
    }
  }
  return out;
}

// After a target stops the dash, the cube eases back left toward x = -2 and falls back into its bounce,
// past whatever hangs beside the target: that way back must be clear too.
bool Bot::SafeRetreat(const PlayerController& cube, Vector3 from, int n, const Body& hit) const {
  CubeMotion c{from, -1, 1.0f};
  const CubeShape& shape = plan.shape;
  const float halfW = shape.halfW * 1.5f + settings.margin, halfH = shape.halfH * 1.2f + settings.margin;
  const int frames = std::min(static_cast<int>(kRetreatSeconds / plan.dt) + 1, kMaxPlanFrames);
  for (int k = 1; k <= frames; ++k) {
    WaitStep(cube, c, plan.dt);
    Vector2 centre{c.position.x + shape.offset.x, c.position.y + shape.offset.y};
    if (HitsHazard(Around(centre, halfW, halfH), n + k, &hit, n)) return false;
  }
  return true;
}

}  // namespace Pellmora
