#pragma once
// Draws the scene as the camera sees it: every active object with a sprite renderer, in the order of the
// sprites' layers as the scene file gives them (scene/look.h), then in creation order, the cube's trail
// just below the cube's layer; each at its position, scale and rotation, tinted by its sprite colour.
// The front end knows no object by name: what is drawn over what is the scene's to say.
#include <string>
#include <unordered_map>
#include <vector>

#include "app/front/draw/canvas.h"
#include "app/front/draw/look_painter.h"
#include "app/front/draw/stage.h"
#include "platform/engine/engine.h"
#include "scene/scene_file.h"

namespace Pellmora {

class SpriteRenderer;
class StepBlend;

// Whether an object is one that scores when the cube meets it (sheets, bosses, diamonds, power-ups).
bool Scores(const GameObject& object);
// The light rim every scoring object wears, just outside its look.
void DrawScoringRim(Canvas& canvas, const Look& look, const LookPlacement& place, Vector2 scale);

// A far cloud of radius `radius` whose flat base's top is centred on `at`: three puffs on the base, in
// rows of whole blocks like the letters of the HUD.
void PaintCloud(Canvas& canvas, Pt at, float radius, Rgba colour);

// The sky's colours for a camera's background: `sky` over most of the view, deepening to `zenith` at
// the top of the picture in one gradient that ends a fifth of the way down the view.
struct SkyColours {
  Rgba zenith, sky;
};
SkyColours SkyOf(const Color& background);

// The x and y scale an object's look is drawn at: the object's own, except that a look whose detail has
// "reach" (a trigger's area, the magnet's suction) is drawn as wide as its object's circle collider, so it
// shows the reach the game uses in every mode. A reach wider than the world's view is not drawn at all.
Vector2 DrawnScale(const GameObject& object, const Look& look);

// The camera's view mapped onto the picture's logical pixels (y down on screen, up in the world). The
// picture may be larger than the camera's view (a screen of another shape, app/front/draw/stage.h): the view
// then sits at (left, top) in it, and the world around it is drawn too, at the same scale.
struct View {
  float centreX = 0, centreY = 0;  // the camera's world position, shake included
  float pixelsPerUnit = 72;
  float width = 1280, height = 720;  // the camera's view
  float left = 0, top = 0;           // its place in the picture
  float pictureWidth = 1280, pictureHeight = 720;
  static View Of(const Engine& engine, float logicalWidth, float logicalHeight);
  static View Of(const Engine& engine, const Stage& stage);
  Pt ToScreen(Vector3 world) const;
  friend bool operator==(const View&, const View&) = default;
};

class ScenePainter {
 public:
  explicit ScenePainter(const SceneFile& scene);

  // Draws the sky and every object, in band order. `time` is real seconds, for on-screen motion only.
  // On a canvas that keeps backdrops, the sky and what has stood still for a few frames go into the
  // backdrop, made again only when some of it moves, and the frame draws the rest over it: the same
  // picture, as nothing left out of the backdrop lies under anything in it.
  void Draw(Canvas& canvas, const Engine& engine, const View& view, float time);

  // The look a sprite is drawn with: the cube's follows its animator's character.
  const Look* LookOf(const SpriteRenderer& sprite) const;
  const Look* FindLook(const std::string& name) const;  // by name: the characters' looks, for the menus
  const Look* LookAt(LookId id) const { return scene.LookAt(id); }
  // Draw every object between its last two steps (null: where it stands).
  void SetBlend(const StepBlend* b) { blend = b; }
  Vector3 PositionOf(const GameObject& object) const;

 private:
  // An object's look as it lands on the picture this frame.
  struct Placed {
    LookPlacement place;
    Vector2 scale;
    int above = 0;  // copies stacked on its top, on a taller screen
    float rise = 0;
    RectF box;  // all it may cover, outlines and glows included
  };
  struct Item {
    int layer;
    int order;
    const GameObject* object;
    const SpriteRenderer* sprite;
    const Look* look;
    bool shown = false;  // on the picture
    bool inBackdrop = false;
    Placed placed;
  };
  // What an item's drawing depends on: the same key, the same pixels (for a look that does not move on
  // its own). `still`: frames it has had this key, counted over frames not in it.
  struct Key {
    const GameObject* object;
    const Look* look;
    int layer, order;
    Pt origin, ax, ay;
    Color tint;
    int above;
    float rise;
    bool floor;
    int still = 0;
    bool Same(const Key& o) const;
  };
  // What the sky's drawing depends on.
  struct SkyKey {
    View view;
    float floorY = 0;
    Color background;
    bool operator==(const SkyKey&) const = default;
  };
  Key KeyOf(const Item& item, const Item* floor) const;
  bool Place(const Item& item, const View& view, bool isFloor, Placed& placed) const;
  // Whether the canvas's backdrop is still what this frame would draw under the rest; marks its items.
  bool BackdropHolds(const SkyKey& sky, uint64_t generation, const Item* floor);
  // Marks this frame's items that have stood still kSettle frames and that nothing drawn before them and
  // left out lies under, as the new backdrop's.
  void ChooseBackdrop();
  static constexpr int kSettle = 3;
  // Counts, from the last frame's keys, the frames each item has stood still.
  void NoteStillness(const Item* floor);

  // The sky down to `floorY`, the top of the opaque ground that hides the rest.
  void DrawSky(Canvas& canvas, const View& view, float floorY, const Color& background);
  // The near ground: an opaque, unturned rectangle across the camera's whole view down to its bottom
  // edge, or null. It is drawn across the whole picture and down to its bottom.
  const Item* OpaqueFloor(const View& view) const;
  void DrawTrails(Canvas& canvas, const Engine& engine, const View& view, float floorY, float time);
  // Under the world's view, on a taller screen: the earth below the near ground, over whatever reaches
  // down past the view's bottom edge (a column's foot), as the screen's edge hides it in the view.
  void DrawEarth(Canvas& canvas, const Item& floor, const View& view);
  void DrawItem(Canvas& canvas, const Item& item, float time);

  const SceneFile& scene;
  std::unordered_map<std::string, const Look*> looks;
  std::vector<const Look*> characterLooks;  // character i's at i - 1
  std::vector<Item> items;  // reused every frame
  const StepBlend* blend = nullptr;
  // The backdrop's keeping, all reserved once: this and the last frame's keys, the backdrop's, and the
  // boxes of what is drawn over it though it came before.
  std::vector<Key> keys, lastKeys, backdropKeys;
  std::vector<RectF> frontBoxes;
  SkyKey lastSky, backdropSky;
  int skyStill = 0;
  uint64_t backdropMade = 0;  // the canvas's generation this painter made

};

}  // namespace Pellmora
