/*
 * Everything drawn here is worked out from a snapshot and the time since it. OnDeath stores the
 * place, time, cause and colours of a death; Shake, DrawOverScene and DrawFlash then compute their
 * effect from `now - diedAt` and change nothing, so they need the same clock as OnDeath. Before
 * OnDeath has found a cube, and after Clear, they draw nothing and give no shake.
 */
#include "app/front/draw/death_show.h"

#include <algorithm>
#include <cmath>

#include "app/front/draw/look_painter.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/scene_painter.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/scenery/boundary_controller.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "scene/scene_file.h"

namespace Pellmora {

namespace {
constexpr float kDegToRad = 3.14159265359f / 180.0f;
}  // namespace

const char* DeathCauseWords(DeathCause cause) {
  switch (cause) {
    case DeathCause::Stone:
      return "A STONE";
    case DeathCause::Gear:
      return "A GEAR";
    case DeathCause::Wall:
      return "THE WALL";
    case DeathCause::None:
      break;
  }
  return "";
}

DeathCause CauseOf(std::string_view obstacleName, float obstacleX, float rightEdge, GameMode mode) {
  // Tested before the wall, so a gear beyond the right edge still counts as a gear.
  if (obstacleName == "Gear") return DeathCause::Gear;
  // The arena's wall is a stack of columns just beyond the right edge; nothing else stands there.
  if (InArena(mode) && obstacleName == "StoneColumn" && obstacleX >= rightEdge) return DeathCause::Wall;
  return DeathCause::Stone;
}

DeathShow::DeathShow(const SceneFile& scene) {
  for (const Look& l : scene.looks) {
    if (l.shape != LookShape::Cube) continue;
    // The scene's look keeps its own face; the copy keeps the name, by which DrawOverScene finds
    // it.
    deadLooks.push_back(l);
    deadLooks.back().detail.Add(LookWord::Dead);
  }
}

// Gives the first match in the engine's object order, so that order decides when two obstacles
// overlap the cube at once. Null when the cube has no collider or nothing overlaps it.
const GameObject* DeathShow::FindKiller(const Engine& engine, const GameObject& cube) const {
  const Collider* mine = cube.GetComponent<Collider>();
  if (!mine) return nullptr;
  for (const auto& o : engine.Objects()) {
    if (o->IsDestroyed() || !o->activeInHierarchy() || o->inPoolStock || o->tag != Tags::Obstacle) continue;
    const Collider* theirs = o->GetComponent<Collider>();
    if (theirs && theirs->enabled && theirs->Overlaps(*mine)) return o.get();
  }
  return nullptr;
}

void DeathShow::OnDeath(const Engine& engine, GameMode mode, float now) {
  const GameObject* cube = engine.FindWithTag(Tags::Player);
  if (!cube) return;
  shown = true;
  diedAt = now;
  at = cube->transform.position();
  const BoundaryController* boundary = BoundaryController::In(engine);
  // Without a boundary the edge lies so far out that a column is taken for a stone.
  float rightEdge = boundary ? boundary->RightEdge() : 1e9f;
  const GameObject* killer = FindKiller(engine, *cube);
  // With no overlap found a stone is named, so a recorded death has words to show.
  cause = killer ? CauseOf(killer->name, killer->transform.position().x, rightEdge, mode) : DeathCause::Stone;
  pieceFill = Palette::kOrange;
  pieceLine = Palette::kInk;
  if (const TrailRenderer* trail = cube->GetComponent<TrailRenderer>()) {
    pieceFill = Palette::ToRgba(trail->startColor);
    pieceFill.a = 255;
    pieceLine = Palette::Shade(pieceFill, -0.6f);
  }
}

Pt DeathShow::Shake(float now) const {
  const float t = now - diedAt;
  if (!shown || calm || t < 0 || t >= kShakeSeconds) return {0, 0};
  // Squared below, so the shake dies away smoothly: halfway, at 0.225 s, `fall` is 0.5 and the
  // reach 14 * 0.25 = 3.5 pixels.
  const float fall = 1.0f - t / kShakeSeconds;
  const float a = kShakePixels * fall * fall;
  return {a * std::sin(t * 71.0f), a * 0.7f * std::cos(t * 53.0f)};
}

void DeathShow::DrawOverScene(Canvas& canvas, const Engine& engine, const View& view, const ScenePainter& painter,
                              float now) const {
  if (!shown) return;
  // The face: the cube drawn once more, as it stands now (squashed, sinking), with the dead face.
  if (const GameObject* cube = engine.FindWithTag(Tags::Player); cube && cube->activeInHierarchy()) {
    const SpriteRenderer* sprite = cube->GetComponent<SpriteRenderer>();
    const Look* look = sprite ? painter.LookOf(*sprite) : nullptr;
    const Look* dead = nullptr;
    for (const Look& l : deadLooks)
      if (look && l.name == look->name) dead = &l;
    // `dead` is found only through the sprite's own look, so when it is set `sprite` is not null.
    if (dead && sprite->visible) {
      const Transform& tr = cube->transform;
      const float ppu = view.pixelsPerUnit, a = tr.eulerAngles.z * kDegToRad, c = std::cos(a), s = std::sin(a);
      LookPlacement place;
      place.origin = view.ToScreen(painter.PositionOf(*cube));
      place.pixelsPerUnit = ppu;
      // Screen y grows downward, hence the minus signs: at 90 degrees the local x axis points up
      // the screen and the local y axis left.
      place.ax = {c * tr.localScale.x * ppu, -s * tr.localScale.x * ppu};
      place.ay = {-s * tr.localScale.y * ppu, -c * tr.localScale.y * ppu};
      PaintLook(canvas, *dead, place, sprite->color, LookMotion{now, 0});
    }
  }
  // The burst: pieces of the cube thrown up and out, falling and fading.
  const float t = now - diedAt;
  if (calm || t < 0 || t >= kBurstSeconds) return;
  // The place of death, not where the cube is now, so the burst stays put if the cube moves.
  const Pt centre = view.ToScreen(at);
  const float fade = 1.0f - t / kBurstSeconds;
  // Directions run from 9 degrees for the first piece to 171 for the last; dividing by kPieces - 1
  // needs at least two pieces.
  for (int i = 0; i < kPieces; ++i) {
    // A fixed fan of directions and speeds, so every death bursts alike and a test can count on it.
    const float dir = 3.14159f * (0.05f + 0.9f * static_cast<float>(i) / (kPieces - 1));
    // The remainders run 0, 2, 4, 1, 3, so neighbours differ: 260, 330, 400, 295, then 365 pixels
    // a second.
    const float speed = 260.0f + 140.0f * static_cast<float>((i * 7) % 5) / 4.0f;
    const float x = centre.x + std::cos(dir) * speed * t;
    // The last term is the fall: after 0.5 s it has pulled a piece down 112.5 pixels.
    const float y = centre.y - std::sin(dir) * speed * t + 900.0f * t * t * 0.5f;
    const float half = (5.0f + static_cast<float>(i % 3) * 2.0f) * (0.5f + 0.5f * fade);
    const float spin = t * (i % 2 ? 9.0f : -7.0f) + static_cast<float>(i);
    const float cs = std::cos(spin) * half, sn = std::sin(spin) * half;
    Pt corners[4] = {{x - cs + sn, y - sn - cs}, {x + cs + sn, y + sn - cs}, {x + cs - sn, y + sn + cs},
                     {x - cs - sn, y - sn + cs}};
    // Full until `fade` drops below 0.625, about 0.41 s in; the cap also keeps the cast within a
    // byte.
    const uint8_t alpha = static_cast<uint8_t>(255.0f * std::min(1.0f, fade * 1.6f));
    canvas.ConvexPolygon(corners, 4, Palette::WithAlpha(pieceFill, alpha));
    canvas.Outline(corners, 4, 2, Palette::WithAlpha(pieceLine, alpha));
  }
}

void DeathShow::DrawFlash(Canvas& canvas, float width, float height, float now) const {
  const float t = now - diedAt;
  if (!shown || calm || t < 0 || t >= kFlashSeconds) return;
  const float fall = 1.0f - t / kFlashSeconds;
  // Fades evenly from alpha 170, so the scene shows through even at first; at 0.125 s it is 85.
  canvas.Rect(0, 0, width, height, Palette::WithAlpha(Palette::kWhite, static_cast<uint8_t>(170.0f * fall)));
}

}  // namespace Pellmora
