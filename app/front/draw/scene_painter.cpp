#include "app/front/draw/scene_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include "app/front/draw/heal_bar.h"
#include "app/front/draw/palette.h"
#include "app/front/draw/step_blend.h"
#include "app/front/draw/trail_painter.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/targets/boss_controller.h"
#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"

namespace Pellmora {

namespace {

constexpr float kDegToRad = 3.14159265359f / 180.0f;

}  // namespace

View View::Of(const Engine& engine, float logicalWidth, float logicalHeight) {
  View v;
  v.width = v.pictureWidth = logicalWidth;
  v.height = v.pictureHeight = logicalHeight;
  if (const Camera* cam = engine.MainCamera()) {
    Vector3 c = cam->transform().position();
    v.centreX = c.x;
    v.centreY = c.y;
    v.pixelsPerUnit = cam->orthographicSize > 0 ? logicalHeight / (2 * cam->orthographicSize) : 72;
  }
  return v;
}

View View::Of(const Engine& engine, const Stage& stage) {
  View v = Of(engine, stage.band.w, stage.band.h);
  v.left = stage.band.x;
  v.top = stage.band.y;
  v.pictureWidth = stage.width;
  v.pictureHeight = stage.height;
  return v;
}

Vector3 ScenePainter::PositionOf(const GameObject& object) const {
  return blend ? blend->PositionOf(object) : object.transform.position();
}

Pt View::ToScreen(Vector3 world) const {
  return {left + width * 0.5f + (world.x - centreX) * pixelsPerUnit,
          top + height * 0.5f - (world.y - centreY) * pixelsPerUnit};
}

ScenePainter::ScenePainter(const SceneFile& scene) : scene(scene) {
  for (const Look& l : scene.looks) looks.emplace(l.name, &l);
  // The reader has checked that every character's look is in the file.
  for (const Character& c : scene.characters) characterLooks.push_back(FindLook(c.look));
  items.reserve(1024);
}

const Look* ScenePainter::FindLook(const std::string& name) const {
  auto it = looks.find(name);
  return it == looks.end() ? nullptr : it->second;
}

const Look* ScenePainter::LookOf(const SpriteRenderer& sprite) const {
  if (const Animator* anim = sprite.animator) {
    const int i = anim->Character();
    if (i >= 1 && static_cast<std::size_t>(i) <= characterLooks.size()) return characterLooks[static_cast<std::size_t>(i - 1)];
  }
  return scene.LookAt(sprite.look);
}

void ScenePainter::Draw(Canvas& canvas, const Engine& engine, const View& view, float time) {
  items.clear();
  const auto& objects = engine.Objects();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const GameObject& o = *objects[i];
    if (o.IsDestroyed() || !o.activeInHierarchy() || o.inPoolStock) continue;
    const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
    if (!sprite || !sprite->visible) continue;
    const Look* look = LookOf(*sprite);
    if (!look) continue;
    if (items.size() == items.capacity()) break;  // never grow in play; a scene this full is not ours
    items.push_back({sprite->layer, static_cast<int>(i), &o, sprite, look});
  }
  std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    return a.order < b.order;
  });
  const Item* floor = OpaqueFloor(view);
  float floorY = view.pictureHeight;
  if (floor) {
    const Vector3 scale = floor->object->transform.localScale;
    const float h = floor->look->size.y * scale.y * view.pixelsPerUnit;
    floorY = std::max(view.ToScreen(PositionOf(*floor->object)).y + floor->look->pivot.y * h - h, 0.0f);
  }
  DrawSky(canvas, engine, view, floorY);
  bool trailsDrawn = false;
  for (const Item& item : items) {
    if (!trailsDrawn && item.layer >= kCubeLayer) {
      DrawTrails(canvas, engine, view, floorY, time);
      trailsDrawn = true;
    }
    DrawItem(canvas, item, view, time, &item == floor);
  }
  if (!trailsDrawn) DrawTrails(canvas, engine, view, floorY, time);
  if (floor && view.top + view.height < view.pictureHeight) DrawEarth(canvas, *floor, view);
}

void ScenePainter::DrawEarth(Canvas& canvas, const Item& floor, const View& view) {
  constexpr Rgba kSoil{122, 92, 58, 255};
  const Rgba grass = Palette::Tinted(floor.look->fill, floor.sprite->color);
  const Rgba earth = Palette::Mix(grass, kSoil, 0.7f), dark = Palette::Shade(earth, -0.18f),
             light = Palette::Shade(earth, 0.12f);
  const float top = view.top + view.height, ppu = view.pixelsPerUnit;
  canvas.Rect(0, top, view.pictureWidth, view.pictureHeight - top, earth);
  canvas.Rect(0, top, view.pictureWidth, 6, dark);  // where the grass's roots end
  // Set stones and darker layers, fixed in the world so they move with the ground; upright blocks, for
  // the rasteriser's fast path.
  const float unitsDown = (view.pictureHeight - top) / ppu;
  const float leftX = view.centreX - (view.width * 0.5f + view.left) / ppu;
  for (int row = 0; static_cast<float>(row) < unitsDown; ++row) {
    const float y = top + (static_cast<float>(row) + 0.6f) * ppu;
    if (row % 2 == 1) canvas.Rect(0, y + 0.3f * ppu, view.pictureWidth, 4, dark);
    const float across = view.pictureWidth / ppu + 2;
    for (int k = static_cast<int>(std::floor(leftX)) - 1; static_cast<float>(k) < leftX + across; ++k) {
      const uint32_t hash = (static_cast<uint32_t>(k) * 2654435761u) ^ (static_cast<uint32_t>(row) * 40503u);
      if (hash % 3 != 0) continue;  // a stone in about every third unit
      const float x = view.left + view.width * 0.5f + (static_cast<float>(k) + static_cast<float>(hash % 7) / 8 - view.centreX) * ppu;
      const float w = ppu * (0.18f + static_cast<float>(hash % 5) * 0.04f), h = w * 0.6f;
      const float sy = y + static_cast<float>((hash >> 4) % 5) * 0.1f * ppu;
      canvas.Rect(x, sy, w, h, light);
      canvas.Rect(x, sy + h, w, 3, dark);
    }
  }
}

// The near ground: the highest-topped opaque, unturned rectangle that covers the camera's view to its
// bottom edge. The sky, drawn before everything, need not be filled below its top.
const ScenePainter::Item* ScenePainter::OpaqueFloor(const View& view) const {
  const Item* floor = nullptr;
  float floorTop = 0;
  for (const Item& item : items) {
    if (item.look->shape != LookShape::Rect ||
        item.look->detail.Has(LookWord::Dashed) || Palette::Tinted(item.look->fill, item.sprite->color).a != 255)
      continue;
    const Transform& tr = item.object->transform;
    Vector3 scale = tr.localScale;
    if (tr.eulerAngles.z != 0 || scale.x <= 0 || scale.y <= 0) continue;
    Pt o = view.ToScreen(PositionOf(*item.object));
    float w = item.look->size.x * scale.x * view.pixelsPerUnit, h = item.look->size.y * scale.y * view.pixelsPerUnit;
    float left = o.x - item.look->pivot.x * w, bottom = o.y + item.look->pivot.y * h;
    if (left <= view.left && left + w >= view.left + view.width && bottom >= view.top + view.height &&
        (!floor || bottom - h < floorTop)) {
      floor = &item;
      floorTop = bottom - h;
    }
  }
  return floor;
}

SkyColours SkyOf(const Color& background) {
  Rgba base = Palette::ToRgba(background);
  base.a = 255;
  const Rgba top = Palette::Shade(base, -0.12f), bottom = Palette::Shade(base, 0.3f);
  return {Palette::Mix(top, bottom, 0.1f), Palette::Mix(top, bottom, 0.5f)};
}

void ScenePainter::DrawSky(Canvas& canvas, const Engine& engine, const View& view, float floorY) {
  Color bg{0.55f, 0.78f, 0.93f, 1};
  if (const Camera* cam = engine.MainCamera()) bg = cam->background;
  // One light colour over the sky, from behind the far hills up (a clear, where the view fills the
  // target: the rasteriser's cheapest fill), deepening only at the top of the view in one smooth
  // gradient. Up there little else is drawn, so the gradient's screen tiles stay on Mesa's fast path;
  // a haze lightening towards the horizon lay behind the hills and the stones instead, where the tiles
  // are slow, and cost a tenth of a frame.
  // On a taller screen the sky goes on above the camera's view and deepens up to the picture's top.
  const float zenithBottom = std::min(view.top + view.height * 0.2f, floorY);
  const SkyColours colours = SkyOf(bg);
  const Rgba zenith = colours.zenith, sky = colours.sky;
  auto skyAt = [&](float y) { return y >= zenithBottom ? sky : Palette::Mix(zenith, sky, y / std::max(zenithBottom, 1.0f)); };
  canvas.Clear(sky);  // the picture covers the whole target
  if (zenithBottom > 0) canvas.VerticalGradient(0, 0, view.pictureWidth, zenithBottom, zenith, sky);
  // Clouds far away: they drift at a fifth of the camera's pace, only on screen. Their colour is mixed
  // with the sky behind them, so they stay opaque (cheap for the software renderer). Four in a span
  // of 1.6 views, about two and a half in view; a wider picture has as many more as its width holds,
  // and the sky above the view rows of its own, each farther and slower than the one below it.
  const float span = view.pictureWidth * 1.6f;
  const int clouds = std::max(4, static_cast<int>(4 * view.pictureWidth / view.width + 0.5f));
  const float rowHeight = view.height * 0.4f;
  for (int row = 0; view.top + view.height * 0.4f - static_cast<float>(row) * rowHeight > 0; ++row) {
    const float pace = 0.2f / (1.0f + 0.5f * static_cast<float>(row));
    for (int i = 0; i < clouds; ++i) {
      float x = static_cast<float>(i) * span / static_cast<float>(clouds) - view.centreX * view.pixelsPerUnit * pace +
                static_cast<float>(row) * span * 0.37f;
      x = std::fmod(x, span);
      if (x < 0) x += span;
      x -= view.pictureWidth * 0.3f;
      const int k = i + row;  // each row's heights and sizes in another order
      float y = view.top - static_cast<float>(row) * rowHeight + view.height * (0.12f + 0.07f * static_cast<float>((k * 3) % 4));
      float r = view.height * (0.035f + 0.01f * static_cast<float>(k % 3));
      if (y + r < 0 || y - r > floorY) continue;
      PaintCloud(canvas, {x, y}, r, Palette::Mix(skyAt(y), Palette::kWhite, 0.6f));
    }
  }
}

// Each row of blocks is the spans the puffs and the base cover there, joined where they meet, so no
// pixel is filled twice. Upright rectangles keep the sky's screen tiles on Mesa's fast path, where a
// curved edge sends every tile it crosses down the slow one (smooth puffs cost 2% more of a frame).
void PaintCloud(Canvas& canvas, Pt at, float radius, Rgba colour) {
  constexpr float kBlock = 4;
  struct Puff {
    float x, y, r;
    bool upperHalfOnly;
  };
  const float r = radius;
  const Puff puffs[] = {{at.x, at.y, r, true}, {at.x + r * 1.1f, at.y + r * 0.2f, r * 0.8f, false},
                        {at.x - r * 1.0f, at.y + r * 0.3f, r * 0.7f, false}};
  const float bottom = at.y + r;
  // Blocks counted from the cloud's own corner, so that they drift with it instead of crawling.
  const float left = at.x - 2 * r;
  auto block = [&](float x) { return left + std::round((x - left) / kBlock) * kBlock; };
  for (float y = at.y - r; y < bottom - 0.5f; y += kBlock) {
    const float mid = y + kBlock * 0.5f;
    std::array<std::pair<float, float>, 4> spans;
    std::size_t n = 0;
    for (const Puff& p : puffs) {
      const float d = std::fabs(p.y - mid);
      if (d > p.r || (p.upperHalfOnly && mid > p.y)) continue;
      const float half = std::sqrt(p.r * p.r - d * d);
      spans[n++] = {block(p.x - half), block(p.x + half)};
    }
    if (mid >= at.y) spans[n++] = {block(at.x - r * 1.05f), block(at.x + r * 1.15f)};
    for (std::size_t i = 1; i < n; ++i)  // at most four: in order of their left ends
      for (std::size_t j = i; j > 0 && spans[j].first < spans[j - 1].first; --j) std::swap(spans[j], spans[j - 1]);
    for (std::size_t i = 0; i < n;) {
      float from = spans[i].first, to = spans[i].second;
      for (++i; i < n && spans[i].first <= to; ++i) to = std::max(to, spans[i].second);
      if (to > from) canvas.Rect(from, y, to - from, std::min(kBlock, bottom - y), colour);
    }
  }
}

void ScenePainter::DrawTrails(Canvas& canvas, const Engine& engine, const View& view, float floorY, float time) {
  for (const auto& obj : engine.Objects()) {
    const GameObject& o = *obj;
    if (o.IsDestroyed() || !o.activeInHierarchy()) continue;
    const TrailRenderer* trail = o.GetComponent<TrailRenderer>();
    if (!trail || trail->count < 2) continue;
    // The trail's style is its object's look's (a character's own trail).
    const SpriteRenderer* sprite = o.GetComponent<SpriteRenderer>();
    const Look* look = sprite ? LookOf(*sprite) : nullptr;
    PaintTrail(canvas, *trail, PositionOf(o), view, floorY, look ? look->detail.trail : TrailStyle::Ribbon, time);
  }
}

Vector2 DrawnScale(const GameObject& object, const Look& look) {
  const Vector3 own = object.transform.localScale;
  if (!look.detail.Has(LookWord::Reach) || look.size.x <= 0 || look.size.y <= 0) return {own.x, own.y};
  const CircleCollider* circle = object.GetComponent<CircleCollider>();
  if (!circle) return {own.x, own.y};
  const float across = 2 * circle->WorldRadius();
  return {across / look.size.x, across / look.size.y};
}

namespace {

// A look whose origin is its foot and which stands up from it, and ends nowhere in particular at its
// top: a chain, a column of bricks.
bool RisesPastTheTop(const Look& look) {
  return look.pivot.y == 0 && look.size.y > 0 &&
         (look.shape == LookShape::Chain || (look.shape == LookShape::Rect && look.detail.Has(LookWord::Bricks)));
}

}  // namespace

void ScenePainter::DrawItem(Canvas& canvas, const Item& item, const View& view, float time, bool isFloor) {
  const Transform& tr = item.object->transform;
  Vector3 pos = PositionOf(*item.object);
  Vector2 scale = DrawnScale(*item.object, *item.look);
  float ppu = view.pixelsPerUnit;
  // A reach wider than the world's view (the magnet's in modes 1 and 2, 16 units across a view of 12.8)
  // is not drawn: the view lies nearly all inside it, and its rim would cross it only as a lone arc far
  // from the cube, on the other side of the screen.
  if (item.look->detail.Has(LookWord::Reach) && item.look->size.x * std::fabs(scale.x) * ppu > view.width) return;
  LookPlacement place;
  place.origin = view.ToScreen(pos);
  place.pixelsPerUnit = ppu;
  place.shownMax = {view.pictureWidth, view.pictureHeight};
  place.shownMin = {0, 0};
  const float margin = 0.5f * ppu;
  if (isFloor) {
    // The near ground reaches past the picture's sides, however wide it is: grown about its pivot,
    // its top edge where it is.
    const Look& l = *item.look;
    float w = l.size.x * scale.x * ppu, h = l.size.y * scale.y * ppu;
    if (l.pivot.x > 0) w = std::max(w, (place.origin.x + margin) / l.pivot.x);
    if (l.pivot.x < 1) w = std::max(w, (view.pictureWidth + margin - place.origin.x) / (1 - l.pivot.x));
    // Down to the view's bottom edge; below that the earth is drawn (DrawEarth).
    const float bottom = std::min(view.pictureHeight, view.top + view.height) + margin;
    if (l.pivot.y > 0) h = std::max(h, (bottom - place.origin.y) / l.pivot.y);
    scale = {w / (l.size.x * ppu), h / (l.size.y * ppu)};
  }
  // On a taller screen, what rises from its foot past the top of the camera's view (a chain, a column of
  // bricks) goes on up to the top of the picture, as it does past the top of the view: copies of it
  // stacked on its top, as the wall's columns stand, so its bricks and links keep their size. A wall does
  // not end in the sky, nor a hanging stone's chain.
  int above = 0;
  float rise = 0;
  if (!isFloor && view.top > 0 && RisesPastTheTop(*item.look) && tr.eulerAngles.z == 0 && scale.y > 0) {
    rise = item.look->size.y * scale.y * ppu;
    if (place.origin.y - rise < view.top && place.origin.y > view.top)
      above = std::min(16, static_cast<int>(std::ceil(place.origin.y / rise)) - 1);
  }
  // Off the picture by more than half a unit (outlines and glows reach a little past a look's box): not
  // drawn. An unturned look's box is known from its pivot; a turned one may reach its full size from its
  // origin.
  if (tr.eulerAngles.z == 0 && scale.x > 0 && scale.y > 0) {
    const float w = item.look->size.x * scale.x * ppu, h = item.look->size.y * scale.y * ppu;
    const float left = place.origin.x - item.look->pivot.x * w, top = place.origin.y - (1 - item.look->pivot.y) * h;
    if (left + w < -margin || left > view.pictureWidth + margin || top + h < -margin || top > view.pictureHeight + margin)
      return;
  } else {
    float reach = std::max(item.look->size.x, item.look->size.y) * std::max(std::fabs(scale.x), std::fabs(scale.y)) * ppu + margin;
    if (place.origin.x < -reach || place.origin.x > view.pictureWidth + reach || place.origin.y < -reach ||
        place.origin.y > view.pictureHeight + reach)
      return;
  }
  float a = tr.eulerAngles.z * kDegToRad, c = std::cos(a), s = std::sin(a);
  place.ax = {c * scale.x * ppu, -s * scale.x * ppu};
  place.ay = {-s * scale.y * ppu, -c * scale.y * ppu};
  LookMotion motion{time, static_cast<uint32_t>(item.order) * 2654435761u};
  PaintLook(canvas, *item.look, place, item.sprite->color, motion);
  // The boss shows its heal points over it in place of the rim: its bar says it is there to be hit.
  const BossController* boss = item.look->shape == LookShape::Boss ? item.object->GetComponent<BossController>() : nullptr;
  if (boss)
    DrawHealBar(canvas, *item.look, place, scale, HealPointsOf(*boss));
  else if (Scores(*item.object))
    DrawScoringRim(canvas, *item.look, place, scale);
  for (int k = 0; k < above; ++k) {
    place.origin.y -= rise;
    PaintLook(canvas, *item.look, place, item.sprite->color, motion);
  }
}

bool Scores(const GameObject& o) { return o.tag == Tags::Target || o.tag == Tags::Diamond || o.tag == Tags::PowerUp; }

// What scores wears a light rim, what kills (stones, gears, the wall) only its own dark outline: the two
// read apart by their edges as well as their colours, in greyscale too.
void DrawScoringRim(Canvas& canvas, const Look& look, const LookPlacement& place, Vector2 scale) {
  const Rgba rim = Palette::WithAlpha(Palette::kWhite, 230);
  const float gap = 3, width = 3;
  if (look.shape == LookShape::Circle || look.shape == LookShape::Diamond || look.shape == LookShape::Icon) {
    const float r = 0.5f * std::max(look.size.x * std::fabs(scale.x), look.size.y * std::fabs(scale.y)) * place.pixelsPerUnit;
    const Pt centre = place.At((0.5f - look.pivot.x) * look.size.x, (0.5f - look.pivot.y) * look.size.y);
    canvas.Ring(centre, r + gap + width * 0.5f, width, rim);
    return;
  }
  const float x0 = -look.pivot.x * look.size.x, x1 = (1 - look.pivot.x) * look.size.x;
  const float y0 = -look.pivot.y * look.size.y, y1 = (1 - look.pivot.y) * look.size.y;
  Pt corners[4] = {place.At(x0, y0), place.At(x1, y0), place.At(x1, y1), place.At(x0, y1)};
  // Pushed out by the gap, away from the box's centre.
  const Pt mid = place.At((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
  for (Pt& p : corners) {
    const float dx = p.x - mid.x, dy = p.y - mid.y;
    p = {p.x + (dx > 0 ? gap : -gap), p.y + (dy > 0 ? gap : -gap)};
  }
  canvas.Outline(corners, 4, width, rim);
}

}  // namespace Pellmora
