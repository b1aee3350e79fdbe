/*
 * Turns the definitions of a scene held in memory into engine objects. Loading hands over the
 * characters, installs the builder and runs it; the builder walks the top-level objects in order,
 * builds each with its children, and awakens it before starting the next. Pooled objects take the
 * same path from their templates, through a callback given to the pool. Fields that name objects
 * are resolved against what the engine holds at that moment, so the order of the definitions
 * matters.
 */
#include "scene/scene_builder.h"

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"
#include "platform/services/character_store.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/object_pool.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

// Fields that name an object find it among the live objects. Scene object names are unique and never a
// pool type, and scene objects are created before the pool's, so the first match is the one meant.
class LiveObjects : public ObjectLookup {
 public:
  LiveObjects(const Engine& engine, const SceneFile& scene) : engine(engine), scene(scene) {}
  bool Has(std::string_view object) const override { return engine.FindByName(object) != nullptr; }
  LookId FindLook(std::string_view look) const override { return scene.LookIdOf(look); }
  // `match` picks the component by kind, and the first that fits wins. Null means either no such
  // object or no fitting component on it; children are not searched.
  Component* Find(std::string_view object, bool (*match)(const Component*)) const override {
    if (GameObject* o = engine.FindByName(object))
      for (const auto& c : o->Components())
        if (match(c.get())) return c.get();
    return nullptr;
  }

 private:
  const Engine& engine;
  const SceneFile& scene;
};

void AddParts(GameObject& o, const ObjectDef& def) {
  if (def.camera) {
    auto* cam = o.AddComponent<Camera>();
    cam->orthographicSize = def.camera->orthographicSize;
    cam->background = def.camera->background;
  }
  if (const auto& c = def.collider) {
    // Both branches leave their collider here through the base type, so offset and enabled are set
    // once for either shape.
    Collider* col = nullptr;
    if (c->shape == ColliderShape::Circle) {
      auto* circle = o.AddComponent<CircleCollider>();
      circle->radius = c->radius;
      col = circle;
    } else {
      auto* box = o.AddComponent<BoxCollider>();
      box->size = c->size;
      col = box;
    }
    col->offset = c->offset;
    col->enabled = c->enabled;
  }
  if (const auto& s = def.sprite) {
    auto* sprite = o.AddComponent<SpriteRenderer>();
    sprite->look = s->lookId;
    sprite->layer = s->layer;
    sprite->color = s->color;
    sprite->visible = s->visible;
  }
  if (const auto& t = def.trail) {
    auto* trail = o.AddComponent<TrailRenderer>();
    trail->startColor = t->startColor;
    trail->endColor = t->endColor;
    trail->width = t->width;
  }
  // Must come after the sprite part, because the renderer is looked up on the object to be linked
  // to the animator; an object without a sprite keeps an unlinked one.
  if (def.animator) {
    auto* animator = o.AddComponent<Animator>();
    if (def.animator->character != 0) animator->Play(def.animator->character);
    if (auto* sprite = o.GetComponent<SpriteRenderer>()) sprite->animator = animator;
  }
}

// Builds an object and its children, not live yet.
GameObject* BuildObject(Engine& engine, const SceneFile& scene, const ObjectDef& def, const std::string& name,
                        GameObject* parent) {
  GameObject* o = engine.CreateToAwaken(name, def.tag);
  if (parent) o->SetParent(parent, GameObject::Keep::LocalPosition);
  // Written after SetParent, so the position and scale from the file count relative to the parent.
  o->transform.localPosition = def.position;
  o->transform.eulerAngles = def.rotation;
  o->transform.localScale = def.scale;
  if (!def.active) o->SetActive(false);
  if (def.role == kRolePool) o->AddComponent<ObjectPool>();
  AddParts(*o, def);

  // All behaviours are added before the first field is set, and behaviours[i] must stay in step
  // with def.behaviours[i]. The children are built later still, so a field here cannot find one of
  // them.
  std::vector<Behaviour*> behaviours;
  for (const BehaviourDef& b : def.behaviours) behaviours.push_back(scene.registry.At(b.behaviour).addTo(*o));
  LiveObjects lookup(engine, scene);
  for (std::size_t i = 0; i < def.behaviours.size(); ++i) {
    const BehaviourRegistry::Entry& entry = scene.registry.At(def.behaviours[i].behaviour);
    for (const BehaviourDef::FieldValue& f : def.behaviours[i].fields)
      (void)entry.fields[f.setter].set(*behaviours[i], f.value, lookup);  // checked when the file was read
  }

  // Children are not awakened here; the callers pass only the root to Awaken.
  for (const ObjectDef& child : def.children) BuildObject(engine, scene, child, child.name, o);
  return o;
}

}  // namespace

void BuildSceneObjects(Engine& engine, const SceneFile& scene) {
  Services::Of(engine).wallet.parkingObject = nullptr;  // the old scene's parking object is gone
  for (const ObjectDef& def : scene.objects) {
    // Only objects already built can be found, so a parent must stand earlier in the list; a name
    // that is not found leaves the object without a parent.
    GameObject* parent = def.parent.empty() ? nullptr : engine.FindByName(def.parent);
    GameObject* o = BuildObject(engine, scene, def, def.name, parent);
    // The pool's own position replaces the one in its definition, and is set before the stock is
    // made.
    if (def.role == kRolePool) o->transform.SetPosition(scene.poolPosition);
    engine.Awaken(o);
    if (def.role == kRolePool) {
      // Filled at once, so every pooled object's created step already finds the objects before it.
      o->GetComponent<ObjectPool>()->Fill(scene.stock, [&engine, &scene](const std::string& type) -> GameObject* {
        const ObjectDef* t = scene.FindTemplate(type);
        if (!t) return nullptr;
        // Each pooled object is named after its type, so a stock of 4 gives four objects of one
        // name.
        GameObject* pooled = BuildObject(engine, scene, *t, type, nullptr);
        engine.Awaken(pooled);
        return pooled;
      });
    }
    // Until this object is reached the wallet holds null, also for the created steps of objects
    // before it.
    if (def.role == kRoleCoinParking) Services::Of(engine).wallet.parkingObject = o;
  }
}

void LoadScene(Engine& engine, const SceneFile& scene) {
  Services::Of(engine).characters.SetCharacters(scene.characters);
  // The characters are set outside this builder, so running it again does not set them anew. It
  // must be installed before BuildScene.
  engine.sceneBuilder = [&scene](Engine& e) { BuildSceneObjects(e, scene); };
  engine.BuildScene();
}

}  // namespace Pellmora
