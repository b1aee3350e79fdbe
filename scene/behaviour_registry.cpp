/*
 * Stores the registered behaviours and the game's demands on a scene, and supplies the lookups and
 * message texts that go with them. An entry keeps its index for good, since Put either replaces in
 * place or appends; Registration relies on that index while it adds checks and required fields.
 * The demands are only collected here and handed out as lists.
 */
#include "scene/behaviour_registry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace Pellmora {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // The returned buffer comes from malloc and belongs to the caller, so it is copied into a string
  // before being freed; on failure it is null, which free accepts.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  constexpr std::string_view ns = "Pellmora::";
  if (name.starts_with(ns)) name.erase(0, ns.size());
  return name;
}

ReadError ReadSceneName(const Json& j, LookId& out, const ObjectLookup& scene) {
  if (!j.is_string()) return ReadError::Because("expected the name of a look, found " + KindOf(j));
  const std::string& name = j.get_ref<const std::string&>();
  if (name.empty()) return ReadError::Because("a look must be named");
  const LookId id = scene.FindLook(name);
  if (id.index < 0) return ReadError::Because("unknown look " + Quoted(name));
  out = id;
  return {};
}

ReadError ReadSceneName(const Json& j, std::vector<LookId>& out, const ObjectLookup& scene) {
  if (!j.is_array()) return ReadError::Because("expected an array of look names, found " + KindOf(j));
  // Filled aside, so an unknown name at index 2 leaves `out` as it was and puts [2] in the error's
  // path.
  std::vector<LookId> ids(j.size());
  for (std::size_t i = 0; i < j.size(); ++i)
    if (ReadError e = ReadSceneName(j[i], ids[i], scene)) return e.AtIndex(i);
  out = std::move(ids);
  return {};
}

std::string ObjectMatch::Describe() const {
  switch (kind) {
    case Kind::Camera:
      return "a camera";
    case Kind::Tag:
      return "the object tagged \"" + value + "\"";
    case Kind::Role:
      return "the object with role \"" + value + "\"";
    case Kind::Behaviour:
      return "the object with a " + value;
  }
  return value;
}

const BehaviourRegistry::FieldSetter* BehaviourRegistry::Entry::FindField(std::string_view field) const {
  for (const FieldSetter& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

std::string BehaviourRegistry::Entry::FieldList() const {
  if (fields.empty()) return name + " has no settable fields";
  std::string list = "known: ";
  for (std::size_t i = 0; i < fields.size(); ++i) list += (i ? ", " : "") + fields[i].name;
  return list;
}

// A replacement drops the old entry whole, its checks and required fields included, but takes over
// its index and so its place in Names().
std::size_t BehaviourRegistry::Put(Entry e) {
  std::size_t i = IndexOf(e.name);
  if (i != npos) {
    entries[i] = std::move(e);
    return i;
  }
  entries.push_back(std::move(e));
  return entries.size() - 1;
}

std::size_t BehaviourRegistry::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].name == name) return i;
  return npos;
}

const BehaviourRegistry::Entry* BehaviourRegistry::Find(std::string_view name) const {
  std::size_t i = IndexOf(name);
  // Points into `entries`: a later Put that makes the vector grow can leave the pointer dangling,
  // while an index stays good.
  return i == npos ? nullptr : &entries[i];
}

std::string BehaviourRegistry::Names() const {
  std::string names;
  for (const Entry& e : entries) names += (names.empty() ? "" : ", ") + e.name;
  return names;
}

void BehaviourRegistry::RequireStock(std::string type, int least, std::string why) {
  for (StockNeed& n : stockNeeds)
    if (n.type == type) {
      // Two needs of one type: the larger one holds, and both reasons are told.
      if (least > n.least) n.least = least;
      n.why += "; " + why;
      return;
    }
  stockNeeds.push_back({std::move(type), least, std::move(why)});
}

void BehaviourRegistry::RequireOrder(ObjectMatch later, ObjectMatch earlier, std::string why) {
  // Unlike stock needs, these rules are not merged: the same rule given twice is listed twice.
  orderRules.push_back({std::move(later), std::move(earlier), std::move(why)});
}

void BehaviourRegistry::RequireObject(ObjectMatch what, std::string why) {
  presenceRules.push_back({std::move(what), std::move(why)});
}

}  // namespace Pellmora
