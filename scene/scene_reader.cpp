// Reads and checks a scene file whole before anything is built. Every behaviour's fields are set on a
// detached stand-in of that behaviour, through the same setters the build uses, so whatever the check
// lets through, the build accepts too.
#include <algorithm>
#include <charconv>
#include <memory>

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/field.h"
#include "platform/engine/render.h"
#include "platform/files/input_file.h"
#include "scene/look_words.h"
#include "scene/scene_file.h"
#include "scene/scene_text.h"

namespace Pellmora {

namespace {

// A character's price in coins: far more than a player collects, far less than the wallet holds.
constexpr Bounds kPriceBounds = AtLeast(0, 1'000'000'000, "a price is 0 or more coins");

// Each entry ties a key of the file to the member it fills, and some add the range its value must
// lie in. ReadFields works from these tables, so a new field of a look goes here. The tables below
// serve characters, cameras, colliders, sprites and trails in the same way.
constexpr auto kLookFields =
    std::tuple{Field("shape", &Look::shape), Field("size", &Look::size, Positive(1000)), Field("pivot", &Look::pivot, Between(-10, 10)),
               Field("fill", &Look::fill), Field("outline", &Look::outline),
               Field("outlineWidth", &Look::outlineWidth, NotNegative(100)), Field("detail", &Look::detail)};
constexpr auto kCharacterFields = std::tuple{Field("name", &Character::name),
                                             Field("trailColor", &Character::trailColor),
                                             Field("look", &Character::look),
                                             Field("price", &Character::price, kPriceBounds)};
constexpr auto kCameraFields = std::tuple{Field("orthographicSize", &CameraDef::orthographicSize, Positive(1000)),
                                          Field("background", &CameraDef::background)};
constexpr auto kColliderFields =
    std::tuple{Field("shape", &ColliderDef::shape), Field("size", &ColliderDef::size, Positive(1000)),
               Field("radius", &ColliderDef::radius, Positive(1000)), Field("offset", &ColliderDef::offset, Between(-1000, 1000)),
               Field("enabled", &ColliderDef::enabled)};
constexpr auto kSpriteFields = std::tuple{Field("look", &SpriteDef::look), Field("layer", &SpriteDef::layer, Between(-1000, 1000)),
                                          Field("color", &SpriteDef::color), Field("visible", &SpriteDef::visible)};
constexpr auto kTrailFields = std::tuple{Field("startColor", &TrailDef::startColor),
                                         Field("endColor", &TrailDef::endColor), Field("width", &TrailDef::width, NotNegative(100))};

// An object's place, turn and size: far beyond any screen, short of where floats lose whole units.
constexpr Bounds kPlaceBounds = Between(-100000, 100000);
constexpr Bounds kRotationBounds = Between(-3600, 3600);
constexpr Bounds kScaleBounds = Between(-1000, 1000);
// The objects of one pool type, all made before the first frame: the game's busiest type needs 12.
constexpr Bounds kStockBounds = AtLeast(0, 1000, "a stock is never negative");

// The message says what is wrong; the place is added while the error travels outwards. Each caller
// wraps it in its own step, innermost first, so a bad radius gets "radius", then "collider", then
// the object's index, then "objects". A new return path has to add its step too, or the message
// points at the wrong place.
ReadError Fail(std::string what) { return ReadError::Because(std::move(what)); }

// Stand-ins of the objects read so far, for fields that name another object.
class StandIns : public ObjectLookup {
 public:
  explicit StandIns(const SceneFile& scene) : scene(scene) {}
  struct Object {
    std::string name;
    std::vector<std::unique_ptr<Component>> parts;
  };

  // Objects are held by pointer, so the reference returned here, and the components handed out by
  // Find, stay valid while later objects are added and the vector grows.
  Object& Add(std::string name) {
    objects.push_back(std::make_unique<Object>());
    objects.back()->name = std::move(name);
    return *objects.back();
  }
  // Templates are built right after the pool object: they can name only the objects created before.
  void LimitTo(std::size_t count) { visible = count; }
  std::size_t Count() const { return objects.size(); }

  bool Has(std::string_view name) const override { return FindObject(name) != nullptr; }
  LookId FindLook(std::string_view look) const override { return scene.LookIdOf(look); }
  // Returns the first part of the named object that `match` accepts. Null means either that no
  // visible object has the name or that the object has no such part.
  Component* Find(std::string_view name, bool (*match)(const Component*)) const override {
    if (const Object* o = FindObject(name))
      for (const auto& c : o->parts)
        if (match(c.get())) return c.get();
    return nullptr;
  }

 private:
  // Searches in creation order and stops at `visible`, which starts at the largest size_t and so
  // sets no limit until LimitTo is called. Has and Find both go through here, so the limit holds
  // for both.
  const Object* FindObject(std::string_view name) const {
    for (std::size_t i = 0; i < objects.size() && i < visible; ++i)
      if (objects[i]->name == name) return objects[i].get();
    return nullptr;
  }
  const SceneFile& scene;  // its looks are read first
  std::vector<std::unique_ptr<Object>> objects;
  std::size_t visible = static_cast<std::size_t>(-1);
};

// The kind decides which keys ReadObject takes. An Object may have them all; a Child loses parent
// and role; a Template also loses camera, and name too, since its key in the templates section is
// its name; a TemplateChild has a name again but no camera.
enum class DefKind { Object, Child, Template, TemplateChild };

class Reader {
 public:
  Reader(const BehaviourRegistry& registry, SceneFile& scene) : registry(registry), scene(scene), standIns(scene) {}

  ReadError Read(const Json& root) {
    if (!root.is_object()) return Fail("expected an object with looks, characters, templates, pool and objects");
    static const char* const kSections[] = {"looks", "characters", "templates", "pool", "objects"};
    // Unknown sections are looked for before missing ones, so a misspelt "pol" is reported under
    // its own name and not as a missing "pool".
    for (const auto& [key, value] : root.items()) {
      bool known = false;
      for (const char* s : kSections) known = known || key == s;
      if (!known) return Fail("unknown section (known: looks, characters, templates, pool, objects)").At(key);
    }
    // The lookups below use operator[] on a const tree, which must not be given an absent key, so
    // every section has to be known to exist first.
    for (const char* s : kSections)
      if (!root.contains(s)) return Fail(std::string("missing section \"") + s + "\"");
    // The order matters. Characters and sprites name looks; animators are checked against the
    // number of characters; templates need the scene's object names and the count taken at the
    // pool object; the stock needs the templates. The rules about the whole scene come last, when
    // all objects are known.
    if (ReadError e = ReadLooks(root["looks"])) return e.At("looks");
    if (ReadError e = ReadCharacters(root["characters"])) return e.At("characters");
    if (ReadError e = ReadObjects(root["objects"])) return e.At("objects");
    if (ReadError e = ReadTemplates(root["templates"])) return e.At("templates");
    if (ReadError e = ReadPool(root["pool"])) return e.At("pool");
    return CheckSceneRules();
  }

 private:
  ReadError ReadLooks(const Json& j) {
    if (!j.is_object()) return Fail("expected an object of looks by name, found " + KindOf(j));
    for (const auto& [name, value] : j.items()) {
      Look look;
      look.name = name;
      if (ReadError e = ReadFields(value, look, kLookFields)) return e.At(name);
      scene.looks.push_back(std::move(look));
    }
    return {};
  }

  ReadError ReadCharacters(const Json& j) {
    if (!j.is_array() || j.empty()) return Fail("expected an array of at least one character, found " + KindOf(j));
    for (std::size_t i = 0; i < j.size(); ++i) {
      Character c;
      if (ReadError e = ReadFields(j[i], c, kCharacterFields)) return e.AtIndex(i);
      if (c.name.empty()) return Fail("a character needs a name").At("name").AtIndex(i);
      if (ReadError e = CheckLook(c.look)) return e.At("look").AtIndex(i);
      if (i == 0 && c.price != 0) return Fail("the first character is free (price 0)").At("price").AtIndex(i);
      scene.characters.push_back(std::move(c));
    }
    return {};
  }

  // Narrower than the range in kSpriteFields: a layer of -1 passes the table but is refused here,
  // because only 0 to kSpriteLayerCount - 1 are real layers.
  static ReadError CheckLayer(int layer) {
    if (layer >= 0 && layer < kSpriteLayerCount) return {};
    return Fail("must be one of the sprite layers 0 (sky) to " + std::to_string(kSpriteLayerCount - 1) +
                " (effects), is " + std::to_string(layer));
  }

  ReadError CheckLook(const std::string& look) const {
    if (look.empty()) return Fail("a look must be named");
    if (!scene.FindLook(look)) return Fail("unknown look " + Quoted(look));
    return {};
  }

  ReadError ReadObjects(const Json& j) {
    if (!j.is_array()) return Fail("expected an array of objects in creation order, found " + KindOf(j));
    // Sized once before the loop, so `def` stays valid while ReadObject fills it and its children
    // in place. Position i here is the object's place in the creation order.
    scene.objects.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      ObjectDef& def = scene.objects[i];
      // ReadObject has refused an empty name by the time it returns, so an empty parent, which
      // means none, cannot equal the name in the test below.
      if (ReadError e = ReadObject(j[i], def, DefKind::Object)) return e.AtIndex(i);
      // Only an earlier object can be a parent, so the one cycle left is an object naming itself.
      if (def.parent == def.name) return Fail("an object cannot be its own parent").At("parent").AtIndex(i);
      if (!def.parent.empty() && !standIns.Has(def.parent))
        return Fail("no object named " + Quoted(def.parent) + " is created before this one").At("parent").AtIndex(i);
      // The role is tested after ReadObject, so the count taken here includes the pool object
      // itself and its children. If the first object has one child and the childless pool object
      // comes second, the count is 3.
      if (def.role == kRolePool) {
        if (poolObject != npos) return Fail("a second object with role \"pool\"").At("role").AtIndex(i);
        if (j[i].contains("position")) return Fail("the pool object stands at pool.position").At("position").AtIndex(i);
        poolObject = i;
        objectsBeforeTemplates = standIns.Count();
      }
      if (def.role == kRoleCoinParking) {
        if (parkingObject != npos) return Fail("a second object with role \"coinParking\"").At("role").AtIndex(i);
        parkingObject = i;
      }
    }
    return {};
  }

  ReadError ReadTemplates(const Json& j) {
    if (!j.is_object()) return Fail("expected an object of templates by pool type, found " + KindOf(j));
    // From here on, lookups by name see only the objects counted at the pool object. Without a
    // pool object the count is still 0 and a template's fields can find no scene object at all.
    standIns.LimitTo(objectsBeforeTemplates);
    for (const auto& [type, value] : j.items()) {
      for (const std::string& name : objectNames)
        if (name == type) return Fail(Quoted(type) + " names both a template and a scene object").At(type);
      ObjectDef def;
      def.name = type;
      if (ReadError e = ReadObject(value, def, DefKind::Template)) return e.At(type);
      scene.templates.push_back(std::move(def));
    }
    return {};
  }

  ReadError ReadPool(const Json& j) {
    if (!j.is_object()) return Fail("expected an object with position and stock, found " + KindOf(j));
    for (const auto& [key, value] : j.items())
      if (key != "position" && key != "stock") return Fail("unknown field (known: position, stock)").At(key);
    if (j.contains("position"))
      if (ReadError e = FromJson(j["position"], scene.poolPosition)) return e.At("position");
    // A missing stock is treated as an empty one, so the same code handles both, and the needs of
    // the registry are still checked against it.
    const Json stock = j.contains("stock") ? j["stock"] : Json::object();
    if (!stock.is_object()) return Fail("expected an object of counts by pool type, found " + KindOf(stock)).At("stock");
    for (const auto& [type, value] : stock.items()) {
      int count = 0;
      if (ReadError e = FromJson(value, count)) return e.At(type).At("stock");
      if (ReadError e = CheckBounds(count, kStockBounds)) return e.At(type).At("stock");
      // A type listed with a count of 0 must have a template as well.
      if (!scene.FindTemplate(type)) return Fail("missing template " + Quoted(type)).At(type).At("stock");
      scene.stock.push_back({type, count});
    }
    // Asks for the least stock of each type the registry names. With a need of 12 and a stock of 5
    // the message says that 5 is below what the game needs; if the type is not listed at all, it
    // says that it is missing.
    for (const BehaviourRegistry::StockNeed& need : registry.StockNeeds()) {
      int have = scene.Stock(need.type);
      if (have >= need.least) continue;
      std::string least = "at least " + std::to_string(need.least) + " (" + need.why + ")";
      std::string what = stock.contains(need.type)
                             ? std::to_string(have) + " is below what the game needs: " + least
                             : "missing: the game needs " + least;
      return Fail(what).At(need.type).At("stock");
    }
    if (!scene.stock.empty() && poolObject == npos)
      return Fail("the stock needs an object with role \"pool\" in objects").At("stock");
    return {};
  }

  // --- one object, template or child
  ReadError ReadObject(const Json& j, ObjectDef& def, DefKind kind) {
    if (!j.is_object()) return Fail("expected an object, found " + KindOf(j));
    const bool named = kind != DefKind::Template;
    const bool topLevel = kind == DefKind::Object;
    const bool inScene = kind == DefKind::Object || kind == DefKind::Child;
    // These two are only remembered while the keys are read and are handled after the loop, so
    // their place among the keys does not matter. Behaviour fields may refer to the object's other
    // parts, and children are created after their parent.
    const Json* behaviours = nullptr;
    const Json* children = nullptr;
    for (const auto& [key, value] : j.items()) {
      ReadError e;
      // A key that this kind of object may not have fails the second half of its condition and
      // falls through to the last branch, where it is reported as unknown.
      if (key == "name" && named) {
        e = FromJson(value, def.name);
        if (!e && def.name.empty()) e = Fail("an object needs a name");
      } else if (key == "tag") {
        e = FromJson(value, def.tag);
      } else if (key == "position") {
        e = FromJson(value, def.position);
        if (!e) e = CheckBounds(def.position, kPlaceBounds);
      } else if (key == "rotation") {
        e = FromJson(value, def.rotation);
        if (!e) e = CheckBounds(def.rotation, kRotationBounds);
      } else if (key == "scale") {
        e = FromJson(value, def.scale);
        if (!e) e = CheckBounds(def.scale, kScaleBounds);
      } else if (key == "active") {
        e = FromJson(value, def.active);
      } else if (key == "parent" && topLevel) {
        e = FromJson(value, def.parent);
      } else if (key == "role" && topLevel) {
        e = FromJson(value, def.role);
        if (!e && def.role != kRolePool && def.role != kRoleCoinParking)
          e = Fail("unknown role " + Quoted(def.role) + " (known: pool, coinParking)");
      } else if (key == "camera" && inScene) {
        // The optional is filled before its fields are read, so the presence of the key is what
        // gives the object a camera. The other parts below work the same way.
        e = ReadFields(value, def.camera.emplace(), kCameraFields);
      } else if (key == "collider") {
        e = ReadCollider(value, def.collider.emplace());
      } else if (key == "sprite") {
        e = ReadFields(value, def.sprite.emplace(), kSpriteFields);
        if (!e) e = CheckLook(def.sprite->look).At("look");
        // Looked up once the name has passed CheckLook, so the id belongs to a look that exists.
        if (!e) def.sprite->lookId = scene.LookIdOf(def.sprite->look);
        if (!e) e = CheckLayer(def.sprite->layer).At("layer");
      } else if (key == "trail") {
        e = ReadFields(value, def.trail.emplace(), kTrailFields);
      } else if (key == "animator") {
        e = ReadAnimator(value, def.animator.emplace());
      } else if (key == "behaviours") {
        behaviours = &value;
      } else if (key == "children") {
        children = &value;
      } else {
        e = Fail("unknown key (known: " + KnownKeys(kind) + ")");
      }
      if (e) return e.At(key);
    }
    // The test inside the loop catches a name given as an empty string; this one catches a name
    // that is not given at all.
    if (named && def.name.empty()) return Fail("an object needs a name");
    // Fields name scene objects, so no pooled object may answer to a scene object's name.
    if (kind == DefKind::TemplateChild)
      for (const std::string& n : objectNames)
        if (n == def.name) return Fail(Quoted(n) + " names a scene object too").At("name");

    // Stand-ins of every part first, so a field can name its own object.
    StandIns::Object local;
    // Parts of a scene object join standIns and stay there for later objects to find. Parts of a
    // template or its child go into `local`, which lasts for this call and is not seen by lookups
    // by name.
    StandIns::Object& parts = inScene ? standIns.Add(def.name) : local;
    if (inScene) {
      // The list is shared by all scene objects and their children, so a name must be unique over
      // the whole scene and not just among siblings. It is searched before this object's own name
      // is added, or every object would clash with itself.
      for (const std::string& n : objectNames)
        if (n == def.name) return Fail("a second object named " + Quoted(def.name)).At("name");
      objectNames.push_back(def.name);
    }
    AddComponentStandIns(def, parts);
    if (behaviours)
      if (ReadError e = ReadBehaviours(*behaviours, def, parts)) return e.At("behaviours");
    if (children) {
      if (!children->is_array()) return Fail("expected an array of objects, found " + KindOf(*children)).At("children");
      // Each generation of children adds two levels of nesting, an array and an object. A
      // top-level object sits at level 3, so the limit of 64 levels in ParseSceneJson leaves room
      // for at most 30 generations, which also bounds this recursion.
      def.children.resize(children->size());
      DefKind childKind = inScene ? DefKind::Child : DefKind::TemplateChild;
      for (std::size_t i = 0; i < children->size(); ++i)
        if (ReadError e = ReadObject((*children)[i], def.children[i], childKind)) return e.AtIndex(i).At("children");
    }
    return {};
  }

  // Must be kept in step with the conditions in ReadObject, since the message lists what those
  // branches accept.
  static std::string KnownKeys(DefKind kind) {
    std::string keys = kind == DefKind::Template ? "" : "name, ";
    keys += "tag, position, rotation, scale, active, ";
    if (kind == DefKind::Object) keys += "parent, role, ";
    if (kind == DefKind::Object || kind == DefKind::Child) keys += "camera, ";
    return keys + "collider, sprite, trail, animator, behaviours, children";
  }

  static ReadError ReadCollider(const Json& j, ColliderDef& c) {
    if (ReadError e = ReadFields(j, c, kColliderFields)) return e;
    // The tree is asked, not the struct, because the struct cannot tell a radius that was written
    // in the file from its default.
    if (c.shape == ColliderShape::Box && j.contains("radius"))
      return Fail("a box collider has a size, not a radius").At("radius");
    if (c.shape == ColliderShape::Circle && j.contains("size"))
      return Fail("a circle collider has a radius, not a size").At("size");
    return {};
  }

  // {"state": "Character<i>"}: the cube shows character i, one of the characters read before.
  ReadError ReadAnimator(const Json& j, AnimatorDef& a) const {
    if (!j.is_object()) return Fail("expected an object with a state, found " + KindOf(j));
    for (const auto& [key, value] : j.items())
      if (key != "state") return Fail("unknown field (known: state)").At(key);
    if (!j.contains("state")) return {};
    std::string state;
    if (ReadError e = FromJson(j["state"], state)) return e.At("state");
    if (state.empty()) return {};
    constexpr std::string_view kPrefix = "Character";
    const std::string known = "(known: Character1 to Character" + std::to_string(scene.characters.size()) + ")";
    // The min keeps substr within the string: a state of "Ch" is shorter than the prefix and
    // yields an empty number instead of an exception. The prefix itself is compared further down.
    const std::string_view number = std::string_view(state).substr(std::min(state.size(), kPrefix.size()));
    int i = 0;
    // The number must use up the whole rest of the state. "Character2" gives 2; "Character2x"
    // stops at the x and is refused by the `end` test; a number too large for an int sets `ec`;
    // "Character0" fails the lower limit, as characters count from 1.
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), i);
    if (!state.starts_with(kPrefix) || number.empty() || ec != std::errc{} || end != number.data() + number.size() ||
        i < 1 || static_cast<std::size_t>(i) > scene.characters.size())
      return Fail("unknown animator state " + Quoted(state) + " " + known).At("state");
    a.character = i;
    return {};
  }

  // Makes one engine component for each part the definition has, with the collider's class chosen
  // by its shape, so that a field asking for a circle collider does not match a box.
  static void AddComponentStandIns(const ObjectDef& def, StandIns::Object& parts) {
    if (def.camera) parts.parts.push_back(std::make_unique<Camera>());
    if (def.collider) {
      if (def.collider->shape == ColliderShape::Circle)
        parts.parts.push_back(std::make_unique<CircleCollider>());
      else
        parts.parts.push_back(std::make_unique<BoxCollider>());
    }
    if (def.sprite) parts.parts.push_back(std::make_unique<SpriteRenderer>());
    if (def.trail) parts.parts.push_back(std::make_unique<TrailRenderer>());
    if (def.animator) parts.parts.push_back(std::make_unique<Animator>());
  }

  ReadError ReadBehaviours(const Json& j, ObjectDef& def, StandIns::Object& parts) {
    if (!j.is_object()) return Fail("expected an object of behaviours by name, found " + KindOf(j));
    // First every behaviour, then their fields: a field may name a behaviour of its own object.
    std::vector<Behaviour*> added;
    for (const auto& [name, fields] : j.items()) {
      std::size_t index = registry.IndexOf(name);
      if (index == BehaviourRegistry::npos) return Fail("unknown behaviour (known: " + registry.Names() + ")").At(name);
      if (!fields.is_object()) return Fail("expected an object of fields, found " + KindOf(fields)).At(name);
      parts.parts.push_back(registry.At(index).makeStandIn());
      // The raw pointer stays valid when `parts` grows, because the vector moves the owning
      // pointers and not the behaviours they own.
      added.push_back(static_cast<Behaviour*>(parts.parts.back().get()));
      def.behaviours.push_back({index, {}});
    }
    // Both loops walk the same JSON object in the same order, so the k-th name here belongs to
    // added[k] and def.behaviours[k]. The k-th entry must therefore be pushed for each name in the
    // first loop, without skipping one.
    std::size_t k = 0;
    for (const auto& [name, fields] : j.items()) {
      const BehaviourRegistry::Entry& entry = registry.At(def.behaviours[k].behaviour);
      Behaviour& standIn = *added[k];
      for (const auto& [field, value] : fields.items()) {
        const BehaviourRegistry::FieldSetter* setter = entry.FindField(field);
        if (!setter) return Fail("unknown field (" + entry.FieldList() + ")").At(field).At(name);
        if (ReadError e = setter->set(standIn, value, standIns)) return e.At(field).At(name);
        def.behaviours[k].fields.push_back({static_cast<std::size_t>(setter - entry.fields.data()), value});
      }
      for (const std::string& field : entry.required)
        if (!fields.contains(field)) return Fail("must be set: it has no default").At(field).At(name);
      // Run when all fields of this behaviour are set, so a check can compare several of them.
      for (const auto& check : entry.checks)
        if (ReadError e = check(standIn)) return e.At(name);
      ++k;
    }
    return {};
  }

  // --- rules about the whole scene: what must exist, and what must be created before what
  struct Placed {
    std::string path;
    const ObjectDef* def;
  };

  void Flatten(const ObjectDef& def, const std::string& path, std::vector<Placed>& out) const {
    out.push_back({path, &def});
    for (std::size_t i = 0; i < def.children.size(); ++i)
      Flatten(def.children[i], path + ".children[" + std::to_string(i) + "]", out);
  }

  bool Matches(const ObjectMatch& m, const ObjectDef& def) const {
    switch (m.kind) {
      case ObjectMatch::Kind::Camera:
        return def.camera.has_value();
      case ObjectMatch::Kind::Tag:
        return def.tag == m.value;
      case ObjectMatch::Kind::Role:
        return def.role == m.value;
      case ObjectMatch::Kind::Behaviour:
        for (const BehaviourDef& b : def.behaviours)
          if (registry.At(b.behaviour).name == m.value) return true;
        return false;
    }
    return false;
  }

  // Looks at the scene's objects and their children but not at the templates, so a behaviour found
  // only in a template does not satisfy a presence rule.
  ReadError CheckSceneRules() const {
    std::vector<Placed> order;
    for (std::size_t i = 0; i < scene.objects.size(); ++i)
      Flatten(scene.objects[i], "objects[" + std::to_string(i) + "]", order);
    for (const BehaviourRegistry::PresenceRule& rule : registry.PresenceRules()) {
      bool found = false;
      for (const Placed& p : order) found = found || Matches(rule.what, *p.def);
      if (!found) return Fail("the scene needs " + rule.what.Describe() + " (" + rule.why + ")").At("objects");
    }
    for (const BehaviourRegistry::OrderRule& rule : registry.OrderRules()) {
      bool earlierSeen = false;
      for (const Placed& p : order) {
        // The later side is tested before this object can count as the earlier one, so an object
        // that matches both does not satisfy the rule by itself. A scene with no match for `later`
        // passes; one with a `later` but no `earlier` fails at that `later`.
        if (Matches(rule.later, *p.def) && !earlierSeen) {
          ReadError e = Fail(rule.later.Describe() + " must come after " + rule.earlier.Describe() + " (" +
                             rule.why + ")");
          // Flatten has already built the whole path from the section down, so it is set directly,
          // and Read returns this error without adding a step.
          e.path = "." + p.path;
          return e;
        }
        earlierSeen = earlierSeen || Matches(rule.earlier, *p.def);
      }
    }
    return {};
  }

  // Marks an object index as not found yet. Any real index means the role is taken, which is how a
  // second object with that role is noticed.
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  const BehaviourRegistry& registry;
  SceneFile& scene;
  StandIns standIns;
  std::vector<std::string> objectNames;
  std::size_t poolObject = npos;
  std::size_t parkingObject = npos;
  std::size_t objectsBeforeTemplates = 0;
};

std::string Message(const std::string& fileName, ReadError e) { return e.In(fileName).Message(); }

}  // namespace

// Leaves `out` as it was when the value is not a string or not a known shape.
ReadError FromJson(const Json& j, ColliderShape& out) {
  std::string name;
  if (ReadError e = FromJson(j, name)) return e;
  if (name == "box")
    out = ColliderShape::Box;
  else if (name == "circle")
    out = ColliderShape::Circle;
  else
    return Fail("unknown collider shape " + Quoted(name) + " (known: box, circle)");
  return {};
}

// Opens no file: `fileName` serves as the label in messages and as scene.path. The result holds
// either a scene or an error message.
SceneLoad ParseSceneText(std::string_view text, const std::string& fileName, const BehaviourRegistry& registry) {
  SceneLoad load;
  Json root;
  if (ReadError e = ParseSceneJson(text, root)) {
    load.error = Message(fileName, e);
    return load;
  }
  SceneFile scene;
  scene.path = fileName;
  scene.registry = registry;
  // The reader works from the scene's own registry, since the behaviour and field indexes it
  // stores mean something only together with the registry they were taken from.
  Reader reader(scene.registry, scene);
  if (ReadError e = reader.Read(root)) {
    load.error = Message(fileName, e);
    return load;
  }
  // The scene is handed over only after the whole read succeeded, so a caller does not get a
  // half-read one. The reader still refers to the local scene and must not be used after this
  // move.
  load.scene.emplace(std::move(scene));
  return load;
}

SceneLoad ReadSceneFile(const std::string& path, const BehaviourRegistry& registry) {
  InputFile file = ReadInputFile(path, kSceneInput);
  if (!file.Ok()) {
    SceneLoad load;
    load.error = Message(path, ReadError::Because(file.error));
    return load;
  }
  return ParseSceneText(file.bytes, path, registry);
}

}  // namespace Pellmora
