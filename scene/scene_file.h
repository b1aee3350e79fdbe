#pragma once
// The game's scene file, read and checked whole, and kept in memory: a reload builds from it again
// without reading the file. Layout of the file (JSON; comments and trailing commas allowed):
//   looks       name -> Look (scene/look.h): how the front end draws a sprite
//   characters  [{name, trailColor, look}]; the cube's animator state for character i is "Character<i>",
//               which the reader resolves to i (scene_file.h's AnimatorDef)
//   templates   pool type -> object: what every pooled object of that type is made of
//   pool        {position, stock: type -> count}
//   objects     the scene's own objects, in creation order
// An object (or template) has: name (templates take their key), tag, position, rotation, scale, active,
// parent (objects only: an earlier object), role (objects only: "pool", "coinParking"), camera, collider,
// sprite, trail, animator, behaviours (name -> fields, added in the order written) and children.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/object_pool.h"
#include "scene/behaviour_registry.h"
#include "scene/json_read.h"
#include "scene/look.h"

namespace Pellmora {

struct CameraDef {
  float orthographicSize = 5;
  Color background{0.55f, 0.78f, 0.93f, 1};
};

enum class ColliderShape : uint8_t { Box, Circle };  // "box", "circle"
ReadError FromJson(const Json& j, ColliderShape& out);

struct ColliderDef {
  ColliderShape shape = ColliderShape::Box;
  Vector2 size{1, 1};         // box
  float radius = 0.5f;        // circle
  Vector2 offset;
  bool enabled = true;
};

struct SpriteDef {
  std::string look;
  LookId lookId;  // the look's place among the file's looks, found by the reader
  int layer = 0;
  Color color;
  bool visible = true;
};

struct TrailDef {
  Color startColor;
  Color endColor{1, 1, 1, 0};
  float width = 0.4f;
};

struct AnimatorDef {
  int character = 0;  // the state played when the object is built, "Character<i>" read as i; 0 plays nothing
};

// One behaviour of an object: which one, and its fields as written (checked; set again at every build).
struct BehaviourDef {
  std::size_t behaviour = 0;  // index into the scene's registry
  struct FieldValue {
    std::size_t setter;
    Json value;
  };
  std::vector<FieldValue> fields;
};

struct ObjectDef {
  std::string name;
  std::string tag = "Untagged";
  Vector3 position;
  Vector3 rotation;  // degrees
  Vector3 scale{1, 1, 1};
  bool active = true;
  std::string parent;  // objects only
  std::string role;    // objects only
  std::optional<CameraDef> camera;
  std::optional<ColliderDef> collider;
  std::optional<SpriteDef> sprite;
  std::optional<TrailDef> trail;
  std::optional<AnimatorDef> animator;
  std::vector<BehaviourDef> behaviours;
  std::vector<ObjectDef> children;
};

struct SceneFile {
  std::string path;
  std::vector<Look> looks;
  std::vector<Character> characters;
  std::vector<ObjectDef> templates;  // each one's name is its pool type
  Vector3 poolPosition;
  std::vector<ObjectPool::StockEntry> stock;
  std::vector<ObjectDef> objects;
  BehaviourRegistry registry;  // the behaviours the file was checked against

  const Look* FindLook(std::string_view name) const;
  LookId LookIdOf(std::string_view name) const;  // index -1 when no look has the name
  const Look* LookAt(LookId id) const;          // null for an id of no look
  const ObjectDef* FindTemplate(std::string_view type) const;
  int Stock(std::string_view type) const;
};

struct SceneLoad {
  std::optional<SceneFile> scene;
  std::string error;  // "<file>: <path>: <what is wrong>" when the file is refused
};

// Reads and checks a whole scene file; on any fault it is refused with one message and nothing is kept.
SceneLoad ReadSceneFile(const std::string& path, const BehaviourRegistry& registry);
// The same for text in memory; `fileName` names it in messages.
SceneLoad ParseSceneText(std::string_view text, const std::string& fileName, const BehaviourRegistry& registry);

// The scene object roles the loader knows.
inline constexpr std::string_view kRolePool = "pool";                // carries the object pool; filled at once
inline constexpr std::string_view kRoleCoinParking = "coinParking";  // the coin wallet's parking object

}  // namespace Pellmora
