#pragma once
// The behaviours a scene file may name: for each, a factory and one setter per field of its `Fields()`
// table, plus the game's own demands on a scene (stock it needs, objects that must exist, creation order).
// Each gameplay folder registers its behaviours in scene/register_<folder>.cpp:
//   registry.Add<ObstacleController>("ObstacleController");
//   registry.Add<SheetController>("SheetController").Check([](const SheetController& s) {
//     return s.sheetState.empty() ? ReadError::Because("must not be empty").At("sheetState") : ReadError{};
//   });
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/render.h"
#include "scene/json_read.h"

namespace Pellmora {

// Finds a component of a scene object by the object's name, for fields that point at another object's
// behaviour, and a look by its name, for fields that name a look. While a file is checked it answers from
// stand-ins; while the scene is built, from live objects.
class ObjectLookup {
 public:
  virtual ~ObjectLookup() = default;
  virtual bool Has(std::string_view object) const = 0;
  virtual Component* Find(std::string_view object, bool (*match)(const Component*)) const = 0;
  virtual LookId FindLook(std::string_view look) const = 0;  // index -1: no look of that name
};

// A field that names a look keeps the look's place among the scene's looks; an unknown name is refused.
ReadError ReadSceneName(const Json& j, LookId& out, const ObjectLookup& scene);
ReadError ReadSceneName(const Json& j, std::vector<LookId>& out, const ObjectLookup& scene);

// "Pellmora::PlayerController" -> "PlayerController", for messages.
std::string TypeName(const std::type_info& type);

// A pointer field reads the name of an object created before this one (or null); it then points at that
// object's component of the field's type.
template <class U>
ReadError ReadObjectRef(const Json& j, U*& out, const ObjectLookup& objects) {
  if (j.is_null()) {
    out = nullptr;
    return {};
  }
  if (!j.is_string()) return ReadError::Because("expected the name of an object, found " + KindOf(j));
  const std::string& name = j.get_ref<const std::string&>();
  if (!objects.Has(name)) return ReadError::Because("no object named " + Quoted(name) + " is created before this one");
  Component* c = objects.Find(name, +[](const Component* c) { return dynamic_cast<const U*>(c) != nullptr; });
  if (!c) return ReadError::Because("object " + Quoted(name) + " has no " + TypeName(typeid(U)));
  out = dynamic_cast<U*>(c);
  return {};
}

// Which objects of the scene a rule is about.
struct ObjectMatch {
  enum class Kind { Camera, Tag, Role, Behaviour };
  Kind kind = Kind::Camera;
  std::string value;

  static ObjectMatch Camera() { return {Kind::Camera, ""}; }
  static ObjectMatch Tag(std::string t) { return {Kind::Tag, std::move(t)}; }
  static ObjectMatch Role(std::string r) { return {Kind::Role, std::move(r)}; }
  static ObjectMatch Behaviour(std::string b) { return {Kind::Behaviour, std::move(b)}; }
  std::string Describe() const;  // "a camera", "the object tagged \"Player\"", ...
};

namespace detail {
template <class T, std::size_t I>
ReadError SetField(Behaviour& target, const Json& value, const ObjectLookup& objects) {
  constexpr auto field = std::get<I>(T::Fields());
  auto& member = static_cast<T&>(target).*(field.member);
  using M = std::remove_reference_t<decltype(member)>;
  if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, std::remove_pointer_t<M>>)
    return ReadObjectRef(value, member, objects);
  else if constexpr (requires { ReadSceneName(value, member, objects); })
    return ReadSceneName(value, member, objects);  // a field that names something of the scene
  else
    return ReadField(field, value, member);
}
}  // namespace detail

class BehaviourRegistry {
 public:
  using Setter = ReadError (*)(Behaviour& target, const Json& value, const ObjectLookup& objects);
  struct FieldSetter {
    std::string name;
    Setter set;
  };
  struct Entry {
    std::string name;
    Behaviour* (*addTo)(GameObject&) = nullptr;
    std::unique_ptr<Behaviour> (*makeStandIn)() = nullptr;  // a detached instance, for checking a file
    std::vector<FieldSetter> fields;
    std::vector<std::string> required;  // fields the file must set: they have no sensible default
    std::vector<std::function<ReadError(const Behaviour&)>> checks;

    const FieldSetter* FindField(std::string_view field) const;
    std::string FieldList() const;  // "a, b, c", or a note that there are none
  };

  template <class T>
  class Registration {
   public:
    Registration(BehaviourRegistry& r, std::size_t i) : registry(&r), index(i) {}
    // Runs on the behaviour once the file's fields are set; an error names the faulty field with At().
    Registration& Check(std::function<ReadError(const T&)> check) {
      registry->entries[index].checks.push_back(
          [check = std::move(check)](const Behaviour& b) { return check(static_cast<const T&>(b)); });
      return *this;
    }
    Registration& Require(const char* field) {
      registry->entries[index].required.emplace_back(field);
      return *this;
    }

   private:
    BehaviourRegistry* registry;
    std::size_t index;
  };

  // Registers T under `name`; a second registration of the same name replaces the first.
  template <class T>
  Registration<T> Add(const char* name) {
    static_assert(std::is_base_of_v<Behaviour, T>, "only behaviours are named in a scene file");
    Entry e;
    e.name = name;
    e.addTo = [](GameObject& o) -> Behaviour* { return o.AddComponent<T>(); };
    e.makeStandIn = []() -> std::unique_ptr<Behaviour> { return std::make_unique<T>(); };
    if constexpr (requires { T::Fields(); })
      AddSetters<T>(e, std::make_index_sequence<std::tuple_size_v<decltype(T::Fields())>>{});
    return Registration<T>(*this, Put(std::move(e)));
  }

  static constexpr std::size_t npos = static_cast<std::size_t>(-1);
  std::size_t IndexOf(std::string_view name) const;
  const Entry& At(std::size_t index) const { return entries[index]; }
  const Entry* Find(std::string_view name) const;
  std::string Names() const;  // for "unknown behaviour" messages

  // --- what the game needs of any scene
  struct StockNeed {
    std::string type;
    int least;
    std::string why;
  };
  struct OrderRule {
    ObjectMatch later, earlier;
    std::string why;
  };
  struct PresenceRule {
    ObjectMatch what;
    std::string why;
  };
  void RequireStock(std::string type, int least, std::string why);
  void RequireOrder(ObjectMatch later, ObjectMatch earlier, std::string why);
  void RequireObject(ObjectMatch what, std::string why);
  const std::vector<StockNeed>& StockNeeds() const { return stockNeeds; }
  const std::vector<OrderRule>& OrderRules() const { return orderRules; }
  const std::vector<PresenceRule>& PresenceRules() const { return presenceRules; }

 private:
  template <class T, std::size_t... I>
  static void AddSetters(Entry& e, std::index_sequence<I...>) {
    (e.fields.push_back({std::get<I>(T::Fields()).name, &detail::SetField<T, I>}), ...);
  }
  std::size_t Put(Entry e);

  std::vector<Entry> entries;
  std::vector<StockNeed> stockNeeds;
  std::vector<OrderRule> orderRules;
  std::vector<PresenceRule> presenceRules;
};

}  // namespace Pellmora
