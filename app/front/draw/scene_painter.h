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
};

class ScenePainter {
 public:
  explicit ScenePainter(const SceneFile& scene);

  // Draws the sky and every object, in band order. `time` is real seconds, for on-screen motion only.
  void Draw(Canvas& canvas, const Engine& engine, const View& view, float time);

  // The look a sprite is drawn with: the cube's follows its animator's character.
  const Look* LookOf(const SpriteRenderer& sprite) const;
  const Look* FindLook(const std::string& name) const;  // by name: the characters' looks, for the menus
  const Look* LookAt(LookId id) const { return scene.LookAt(id); }
  // Draw every object between its last two steps (null: where it stands).
  void SetBlend(const StepBlend* b) { blend = b; }
  Vector3 PositionOf(const GameObject& object) const;

 private:
  struct Item {
    int layer;
    int order;
    const GameObject* object;
    const SpriteRenderer* sprite;
    const Look* look;
  };
  // The sky down to `floorY`, the top of the opaque ground that hides the rest.
  void DrawSky(Canvas& canvas, const Engine& engine, const View& view, float floorY);
  // The near ground: an opaque, unturned rectangle across the camera's whole view down to its bottom
  // edge, or null. It is drawn across the whole picture and down to its bottom.
  const Item* OpaqueFloor(const View& view) const;
  void DrawTrails(Canvas& canvas, const Engine& engine, const View& view, float floorY, float time);
  // Under the world's view, on a taller screen: the earth below the near ground, over whatever reaches
  // down past the view's bottom edge (a column's foot), as the screen's edge hides it in the view.
  void DrawEarth(Canvas& canvas, const Item& floor, const View& view);
  void DrawItem(Canvas& canvas, const Item& item, const View& view, float time, bool isFloor);

  const SceneFile& scene;
  std::unordered_map<std::string, const Look*> looks;
  std::vector<const Look*> characterLooks;  // character i's at i - 1
  std::vector<Item> items;  // reused every frame
  const StepBlend* blend = nullptr;
};

}  // namespace Pellmora
