#include "app/tools/bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "app/tools/replay.h"
#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/motion/bounce.h"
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

bool IsSheet(std::string_view name) { return name.size() >= 5 && name.substr(name.size() - 5) == "Sheet"; }

}  // namespace

Bot::Bot(const BotSettings& s) : settings(s) {
  watched.reserve(512);
  tracks.reserve(512);
  lastTracks.reserve(512);
  bodies.reserve(512);
  plan.bodies.reserve(512);
  plan.paths.reserve(64 * 256);  // kMaxPaths * kPathFrames (bot_plan.cpp)
  plan.wait.reserve(256);
}

// What a tag makes an object to the bot; false for the rest.
bool Bot::KindOf(const Tag& tag, Kind& kind) {
  if (tag == Tags::Obstacle) kind = Kind::Hazard;
  else if (tag == Tags::Target) kind = Kind::Target;
  else if (tag == Tags::Diamond || tag == Tags::PowerUp) kind = Kind::Pickup;
  else return false;
  return true;
}

void Bot::Gather(const Engine& engine) {
  watched.clear();
  const auto& objects = engine.Objects();
  for (const auto& o : objects) {
    if (o->IsDestroyed()) continue;
    Kind kind;
    if (KindOf(o->tag, kind)) {
      if (const Collider* c = o->GetComponent<Collider>())
        watched.push_back({o.get(), c, kind, kind == Kind::Target && IsSheet(o->name),
                           kind == Kind::Hazard && o->name == "FloatStone"});
    } else if (o->name == "SuperEfx") {
      watched.push_back({o.get(), nullptr, Kind::Pickup});
    }
  }
  watchedEdits = engine.ObjectListEdits();
  gathered = true;
}

void Bot::Play(Engine& engine, float realDt) {
  if (Decide(engine, realDt) & ReplayFrame::kMouse) engine.input.Tap();
}

// `t`, seen again at its new place: its velocity over the step, and what `last` had measured carried on.
// A jump faster than anything moves is an object placed anew, and starts afresh.
void Bot::Follow(Track& t, const Track& last, float stepDt) {
  const Vector2 v{(t.position.x - last.position.x) / stepDt, (t.position.y - last.position.y) / stepDt};
  if (v.x * v.x + v.y * v.y < kTeleportSpeed * kTeleportSpeed) {
    t.velocity = v;
    t.seen = last.seen + 1;
    t.acceleration = last.acceleration;
    t.accelerationKnown = last.accelerationKnown;
    t.fallLow = last.fallLow;
    t.fallHigh = last.fallHigh;
    if (last.seen > 1) {
      Vector2 a{(v.x - last.velocity.x) / stepDt, (v.y - last.velocity.y) / stepDt};
      const float size2 = a.x * a.x + a.y * a.y;
      t.steady = size2 < kNoAcceleration * kNoAcceleration ? last.steady + 1 : 0;
      t.calm = size2 <= kSteadyAcceleration * kSteadyAcceleration ? last.calm + 1 : 0;
      // A turn or a shake is no steady acceleration: the one seen before it goes on (a bounce
      // falls as it rose).
      if (size2 <= kSteadyAcceleration * kSteadyAcceleration) {
        t.fallLow = t.accelerationKnown ? std::min(t.fallLow, a.y) : a.y;
        t.fallHigh = t.accelerationKnown ? std::max(t.fallHigh, a.y) : a.y;
        t.acceleration = a;
        t.accelerationKnown = true;
      }
    }
  }
}

// What is on the screen now, and how each thing moved over the last step (`stepDt`, that step's game time).
void Bot::Observe(const Engine& engine, float stepDt) {
  if (engine.SceneLoads() != sceneLoads) {
    // A reload destroyed everything remembered; a new object may even reuse an old one's address.
    sceneLoads = engine.SceneLoads();
    watched.clear();
    gathered = false;
    tracks.clear();
    cubeSeen = false;
    plan.valid = false;
  }
  std::swap(tracks, lastTracks);
  tracks.clear();
  bodies.clear();
  superShown = false;
  std::size_t cursor = 0;
  if (!gathered || engine.ObjectListEdits() != watchedEdits) {
    // Objects came or went: a remembered address may now be another object's, so no track goes on.
    if (gathered) lastTracks.clear();
    Gather(engine);
  }
  for (const Watched& w : watched) {
    const GameObject* o = w.object;
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    if (!w.collider) {
      superShown = true;
      continue;
    }
    const Collider* c = w.collider;
    const Kind kind = w.kind;
    if (!c->enabled) continue;
    Vector3 p = o->transform.position();
    Track t{.object = o, .position = {p.x, p.y}};
    // The objects come in the same order every frame, so last frame's track is found from where the
    // previous one was.
    for (std::size_t tries = 0; tries < lastTracks.size(); ++tries) {
      const Track& last = lastTracks[cursor];
      cursor = cursor + 1 < lastTracks.size() ? cursor + 1 : 0;
      if (last.object != o) continue;
      if (stepDt > 0) Follow(t, last, stepDt);
      break;
    }
    tracks.push_back(t);
    const GameObject* parent = o->parent();
    bool riding = parent && parent->tag == Tags::Target;
    bodies.push_back({.object = o,
                      .parent = riding ? parent : nullptr,
                      .box = c->Bounds(),
                      .velocity = t.velocity,
                      .acceleration = t.acceleration,
                      .accelerationKnown = t.accelerationKnown,
                      .fallLow = t.fallLow,
                      .fallHigh = t.fallHigh,
                      .originY = p.y,
                      .seen = t.seen,
                      .steady = t.steady,
                      .calm = t.calm,
                      .riding = riding,
                      .sheet = w.sheet,
                      .floating = w.floating,
                      .kind = kind});
  }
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

// One frame of the cube's bounce as the game moves it, for looking ahead at where it will be.
void Bot::BounceStep(const PlayerController& cube, CubeMotion& c, float dt) {
  cube.Shape().Step(c.position.y, c.force, c.dir, cube.speedVer, dt);
}

// One frame of a cube that does not tap: it travels on (mode 0) or eases back left (modes 1 and 2), then
// bounces.
void Bot::WaitStep(const PlayerController& cube, CubeMotion& c, float dt) {
  if (RunState::Of(cube.World()).gameMode == GameMode::Course)
    c.position.x += cube.speedHor * dt;
  else if (c.position.x >= cube.LimitLeft)
    c.position.x = PlayerController::EasedBackX(c.position.x, dt);
  BounceStep(cube, c, dt);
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
  ++frame;
  float dt = realDt * engine.TimeScale();  // the coming step's game time
  Observe(engine, lastDt > 0 ? lastDt : dt);
  const GameObject* cubeObject = engine.FindWithTag(Tags::Player);
  const PlayerController* cube = cubeObject ? cubeObject->GetComponent<PlayerController>() : nullptr;
  if (cube) WatchCube(*cube, dt);
  if (!cube || cube->IsDie() || cube->IsDash) {
    plan.valid = false;
    return 0;
  }
  sinceTap += dt;  // the game's cooldown counts only frames without a dash
  // A tap inside the cooldown is refused by the game; the bot does not waste one.
  if (!cube->isPlay || cube->MileStoneList.empty() || !cubeObject->GetComponent<Collider>() ||
      sinceTap <= cube->timeCooldown + 0.5f * dt) {
    plan.valid = false;
    return 0;
  }
  sinceBlunder += dt;
  if (settings.blunderSeconds > 0 && sinceBlunder >= settings.blunderSeconds) {
    sinceBlunder = 0;
    plan.valid = false;
    sinceTap = 0;
    ++taps;
    return ReplayFrame::kMouse;
  }
  uint8_t press = 0;
  switch (RunState::Of(cube->World()).gameMode) {
    case GameMode::Course:
      if (cube->IsSuper)
        plan.valid = false;
      else
        press = PlanStep(*cube, dt);
      break;
    case GameMode::Sheets:
    case GameMode::Boss:
      if (std::none_of(bodies.begin(), bodies.end(), [](const Body& b) { return b.kind == Kind::Target; })) {
        plan.valid = false;
      } else if (superShown) {
        // Under the super effect the dash flies at a target and no hazard can hurt.
        plan.valid = false;
        press = ReplayFrame::kMouse;
      } else {
        press = PlanStep(*cube, dt);
      }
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
