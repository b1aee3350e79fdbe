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
// The longest dash looked at: the width of the screen at dash speed takes far fewer frames.
constexpr int kMaxDashFrames = 90;

bool Overlaps(const Aabb& a, const Aabb& b) {
  return a.minX < b.maxX && b.minX < a.maxX && a.minY < b.maxY && b.minY < a.maxY;
}

Aabb Shifted(const Aabb& b, Vector2 d) { return {b.minX + d.x, b.minY + d.y, b.maxX + d.x, b.maxY + d.y}; }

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

void Bot::Observe(const Engine& engine, float gameDt) {
  if (engine.SceneLoads() != sceneLoads) {
    // A reload destroyed everything remembered; a new object may even reuse an old one's address.
    sceneLoads = engine.SceneLoads();
    tracks.clear();
  }
  std::swap(tracks, lastTracks);
  tracks.clear();
  bodies.clear();
  for (const auto& o : engine.Objects()) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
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
    Track t{o.get(), {p.x, p.y}, {0, 0}, 1};
    for (const Track& last : lastTracks) {
      if (last.object != o.get()) continue;
      if (gameDt > 0) {
        Vector2 v{(t.position.x - last.position.x) / gameDt, (t.position.y - last.position.y) / gameDt};
        if (std::hypot(v.x, v.y) < kTeleportSpeed) {
          t.velocity = v;
          t.seen = last.seen + 1;
        }
      }
      break;
    }
    tracks.push_back(t);
    bodies.push_back({c->Bounds(), t.velocity, kind});
  }
}

Bot::DashOutcome Bot::SimulateDash(const PlayerController& cube, float targetX, float dt, bool stopAtTarget) const {
  DashOutcome out;
  const Transform& t = cube.transform();
  const Collider* collider = cube.gameObject().GetComponent<Collider>();
  if (!collider) return out;
  Vector3 p = t.position();
  Aabb now = collider->Bounds();
  Vector2 offset{(now.minX + now.maxX) * 0.5f - p.x, (now.minY + now.maxY) * 0.5f - p.y};
  float sx = std::max(std::abs(t.localScale.x), 1e-3f), sy = std::max(std::abs(t.localScale.y), 1e-3f);
  float baseHalfW = (now.maxX - now.minX) * 0.5f / sx, baseHalfH = (now.maxY - now.minY) * 0.5f / sy;
  // The dash look turns the cube wide and flat within its first step.
  float halfW = baseHalfW * std::min(1.0f + 15 * dt, 1.6f);
  float halfH = baseHalfH * std::max(1.0f - 15 * dt, 0.45f);
  float m = settings.margin;

  // The step that takes the tap: sideways motion (mode 0), the tap fixes the dash height, then one
  // bounce step, which a dash that has just begun takes from the top speed of a fall.
  Vector3 q = p;
  if (GameManager::gameMode == 0) q.x += cube.speedHor * dt;
  Vector3 target{targetX, p.y, 0};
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
        if (GameManager::gameMode == 0) q.x += cube.speedHor * dt;
      }
    }
    float time = static_cast<float>(k + 1) * dt;
    Vector2 centre{q.x + offset.x, q.y + offset.y};
    Aabb wide = Around(centre, halfW + m, halfH + m);
    Aabb solid = Around(centre, std::max(halfW - 0.05f, 0.01f), std::max(halfH - 0.05f, 0.01f));
    bool hitTarget = false;
    for (const Body& b : bodies) {
      Aabb at = Shifted(b.box, {b.velocity.x * time, b.velocity.y * time});
      switch (b.kind) {
        case Kind::Hazard:
          if (Overlaps(wide, at)) {
            out.safe = false;
            return out;
          }
          break;
        case Kind::Target:
          if (Overlaps(solid, at)) hitTarget = true;
          break;
        case Kind::Pickup:
          if (Overlaps(solid, at)) out.hitsPickup = true;
          break;
      }
    }
    if (hitTarget) {
      out.hitsTarget = true;
      if (stopAtTarget) return out;
    }
  }
  return out;
}

uint8_t Bot::DecideCourse(const PlayerController& cube, float dt) const {
  float stop = cube.MileStoneList.front();
  DashOutcome dash = SimulateDash(cube, stop, dt, false);
  if (!dash.safe) return 0;
  if (dash.hitsPickup) return ReplayFrame::kMouse;

  // A pickup in the gap ahead is worth waiting for while there is time to spare.
  Aabb cubeBox = cube.gameObject().GetComponent<Collider>()->Bounds();
  bool pickupAhead = false;
  float nearestHazard = 1e9f;
  for (const Body& b : bodies) {
    if (b.box.minX > stop) continue;
    if (b.kind == Kind::Pickup && b.box.maxX > cubeBox.maxX) pickupAhead = true;
    if (b.kind == Kind::Hazard && b.box.maxX > cubeBox.minX) nearestHazard = std::min(nearestHazard, b.box.minX);
  }
  if (!pickupAhead) return ReplayFrame::kMouse;
  float timeLeft = cube.speedHor > 0 ? (nearestHazard - cubeBox.maxX) / cube.speedHor : 0;
  return timeLeft < settings.pickupPatience ? ReplayFrame::kMouse : 0;
}

uint8_t Bot::DecideTargets(const Engine& engine, const PlayerController& cube, float dt) const {
  bool anyTarget = std::any_of(bodies.begin(), bodies.end(), [](const Body& b) { return b.kind == Kind::Target; });
  if (!anyTarget) return 0;
  // Under the super effect the dash flies at a target and no hazard can hurt.
  const GameObject* efx = engine.FindByName("SuperEfx");
  if (efx && efx->activeInHierarchy()) return ReplayFrame::kMouse;
  // A dash that meets nothing strands the cube at its stop point, so only a sure hit is taken.
  DashOutcome dash = SimulateDash(cube, cube.MileStoneList.front(), dt, true);
  return dash.safe && dash.hitsTarget ? ReplayFrame::kMouse : 0;
}

uint8_t Bot::Decide(const Engine& engine, float realDt) {
  float dt = realDt * engine.TimeScale();
  Observe(engine, dt);
  const GameObject* cubeObject = engine.FindWithTag("Player");
  const PlayerController* cube = cubeObject ? cubeObject->GetComponent<PlayerController>() : nullptr;
  if (!cube || cube->IsDie() || cube->IsDash) return 0;
  sinceTap += dt;  // the game's cooldown counts only frames without a dash
  if (!cube->isPlay || cube->MileStoneList.empty()) return 0;
  if (!cubeObject->GetComponent<Collider>()) return 0;
  // A tap inside the cooldown is refused by the game; the bot does not waste one.
  if (sinceTap <= cube->timeCooldown + 0.5f * dt) return 0;
  uint8_t press = 0;
  switch (GameManager::gameMode) {
    case 0:
      if (!cube->IsSuper) press = DecideCourse(*cube, dt);
      break;
    case 1:
    case 2:
      press = DecideTargets(engine, *cube, dt);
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
