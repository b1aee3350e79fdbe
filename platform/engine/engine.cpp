#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"

namespace Pellmora {

Engine::Engine() {
  objects.reserve(1024);
  for (WalkList& w : walks) w.members.reserve(1024);
}

Engine::~Engine() { ClearScene(); }

GameObject* Engine::CreateObject(std::string name, Tag tag) { return MakeObject(std::move(name), tag, true); }

GameObject* Engine::CreateToAwaken(std::string name, Tag tag) { return MakeObject(std::move(name), tag, false); }

GameObject* Engine::MakeObject(std::string name, Tag tag, bool live) {
  objects.push_back(std::make_unique<GameObject>(*this, std::move(name), tag));
  ++objectListEdits;
  GameObject* o = objects.back().get();
  o->live = live;
  o->SetHierarchyActive(o->selfActive);
  return o;
}

void Engine::Awaken(GameObject* root) {
  // Created hooks for the whole hierarchy first, then activation, so a parent's activation sees its
  // children set up.
  std::vector<GameObject*> order{root};
  for (std::size_t i = 0; i < order.size(); ++i)
    for (GameObject* c : order[i]->children()) order.push_back(c);
  for (GameObject* o : order) {
    o->live = true;
    o->SetHierarchyActive(o->selfActive && (!o->parentObject || o->parentObject->hierarchyActive));
  }
  for (GameObject* o : order)
    for (std::size_t i = 0; i < o->components.size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(o->components[i].get())) b->OnCreate();
  for (GameObject* o : order) {
    if (!o->hierarchyActive || o->destroyed) continue;
    for (std::size_t i = 0; i < o->components.size(); ++i) {
      if (auto* b = dynamic_cast<Behaviour*>(o->components[i].get())) b->OnActivate();
      if (!o->hierarchyActive) break;
    }
  }
}

void Engine::Register(GameObject* o, Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    b->roles |= Component::kBehaviourRole;
    b->creationOrder = nextCreationOrder++;
    if (o->hierarchyActive) ListBehaviour(b, true);
  }
  if (auto* col = dynamic_cast<Collider*>(c)) {
    col->roles |= Component::kColliderRole;
    contacts.Register(col);
    if (o->hierarchyActive) contacts.SetListed(col, true);
  }
  if (auto* cam = dynamic_cast<Camera*>(c); cam && !mainCamera) mainCamera = cam;
  if (auto* t = dynamic_cast<TrailRenderer*>(c)) trails.push_back(t);
}

void Engine::Unregister(Component* c) {
  if (c->roles & Component::kBehaviourRole) {
    auto* b = static_cast<Behaviour*>(c);
    routines.StopAll(b);
    ListBehaviour(b, false);
  }
  if (c->roles & Component::kColliderRole) contacts.Unregister(static_cast<Collider*>(c));
  c->roles = 0;
  if (c == mainCamera) mainCamera = nullptr;
  if (!clearing)
    if (auto* t = dynamic_cast<TrailRenderer*>(c)) std::erase(trails, t);
}

void Engine::ActivityChanged(const GameObject& o) {
  for (auto& c : o.components) {
    if (c->roles & Component::kBehaviourRole) ListBehaviour(static_cast<Behaviour*>(c.get()), o.hierarchyActive);
    if (c->roles & Component::kColliderRole) contacts.SetListed(static_cast<Collider*>(c.get()), o.hierarchyActive);
  }
}

void Engine::ListBehaviour(Behaviour* b, bool inPlay) {
  for (int w = 0; w < Behaviour::kWalks; ++w) SetOnWalk(w, b, inPlay && b->wantsWalk[w]);
}

void Engine::LeaveWalk(Behaviour* b, int walk) {
  b->wantsWalk[walk] = false;
  SetOnWalk(walk, b, false);
}

namespace {

template <class Members>
auto FirstAtOrAfter(Members& members, uint64_t order) {
  return std::lower_bound(members.begin(), members.end(), order,
                          [](const auto& m, uint64_t o) { return m.order < o; });
}

}  // namespace

void Engine::SetOnWalk(int walk, Behaviour* b, bool on) {
  if (b->onWalk[walk] == on) return;
  b->onWalk[walk] = on;
  if (clearing) return;  // no walk runs before the lists are emptied
  WalkList& list = walks[walk];
  ++list.edits;
  // Sorted by creation order: a behaviour that comes back takes its old place in the frame.
  auto at = FirstAtOrAfter(list.members, b->creationOrder);
  const bool own = at != list.members.end() && at->order == b->creationOrder;
  if (on) {
    if (own) {
      at->behaviour = b;  // its own hole
      --list.holes;
    } else {
      list.members.insert(at, {b->creationOrder, b});  // a new one at the end, one coming back at its place
    }
    return;
  }
  // A short list closes up at once: each frame's walk would step over the hole, for as long as the pooled
  // object behind it sits in the stock, and that costs more than moving a few members once.
  if (list.members.size() <= WalkList::kShort) {
    list.members.erase(at);
    return;
  }
  at->behaviour = nullptr;
  ++list.holes;
  if (list.holes * 2 >= list.members.size()) {
    std::erase_if(list.members, [](const WalkList::Member& m) { return !m.behaviour; });
    list.holes = 0;
  }
}

// Visits, in creation order, each behaviour on the walk created before `createdBefore` and on it when
// the walk reaches it. A step may create, activate, deactivate or destroy behaviours, so the list may
// change under the walk: then it finds its place again by creation order, after the one just visited.
template <class StepFn>
void Engine::Walk(int walk, uint64_t createdBefore, StepFn step) {
  std::vector<WalkList::Member>& members = walks[walk].members;
  const uint64_t& edits = walks[walk].edits;
  auto endOfOlder = [&] {  // the newer ones are all at the end, and mostly there are none
    if (members.empty() || members.back().order < createdBefore) return members.size();
    return static_cast<std::size_t>(FirstAtOrAfter(members, createdBefore) - members.begin());
  };
  std::size_t n = endOfOlder();
  uint64_t seen = edits;
  for (std::size_t i = 0; i < n;) {
    Behaviour* b = members[i].behaviour;
    if (!b) {
      ++i;
      continue;
    }
    const uint64_t order = members[i].order;
    step(b);
    if (edits == seen) {
      ++i;
      continue;
    }
    seen = edits;
    i = static_cast<std::size_t>(std::upper_bound(members.begin(), members.end(), order,
                                                  [](uint64_t o, const WalkList::Member& r) { return o < r.order; }) -
                                 members.begin());
    n = endOfOlder();
  }
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyed) return;
  // Children first go with their parent. By index: a child's hooks may reparent (a leaver leaves a hole).
  ++object->childWalks;
  for (std::size_t i = 0; i < object->childObjects.size(); ++i)
    if (GameObject* child = object->childObjects[i]) Destroy(child);
  --object->childWalks;
  object->MaybeCloseUpChildren();
  if (object->hierarchyActive) {
    object->selfActive = false;
    object->RefreshActivation();
  }
  if (object->live)
    for (auto& c : object->components)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->OnDestroyed();
  object->destroyed = true;
  object->SetHierarchyActive(false);
  for (auto& c : object->components) Unregister(c.get());
  anyDestroyed = true;
}

GameObject* Engine::FindWithTag(Tag tag) const {
  for (auto& o : objects)
    if (!o->destroyed && o->hierarchyActive && o->tag == tag) return o.get();
  return nullptr;
}

GameObject* Engine::FindByName(std::string_view name) const {
  for (auto& o : objects)
    if (!o->destroyed && o->name == name) return o.get();
  return nullptr;
}

void Engine::Step(float realDeltaTime) {
  if (!(realDeltaTime > 0)) realDeltaTime = 0;  // time never runs backwards, and NaN is no time
  ++frameCount;
  deltaTime = realDeltaTime * timeScale;
  gameTime += deltaTime;

  // Per-frame steps. A step may create behaviours, which join from the next frame.
  Walk(Behaviour::kUpdateWalk, nextCreationOrder, [](Behaviour* b) {
    if (!b->firstFrameDone) {
      b->firstFrameDone = true;
      b->OnFirstFrame();
      if (!b->gameObject().activeInHierarchy()) return;
    }
    b->OnUpdate();
  });

  routines.RunDue(frameCount, gameTime);

  Walk(Behaviour::kAfterUpdatesWalk, nextCreationOrder, [](Behaviour* b) {
    if (b->firstFrameDone) b->OnAfterUpdates();
  });

  contacts.Step();

  for (TrailRenderer* t : trails)
    if (t->gameObject().activeInHierarchy()) t->Record(t->transform().position());

  input.Clear();
  if (anyDestroyed) ReleaseDestroyed();
  if (reloadRequested) {
    reloadRequested = false;
    BuildScene();
  }
}

void Engine::ReleaseDestroyed() {
  anyDestroyed = false;
  // A parent released with its child needs no list of children: skipping it keeps clearing a scene with
  // many objects under one parent (the pool's stock) from searching that list once per child.
  for (auto& o : objects)
    if (o->destroyed && o->parentObject && !o->parentObject->destroyed) o->parentObject->RemoveChild(o.get());
  if (std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; }) > 0) ++objectListEdits;
}

void Engine::LoadScene(const std::string& name) {
  activeSceneName = name;
  reloadRequested = true;
}

void Engine::ClearScene() {
  clearing = true;
  // By index: a destroyed hook may still create objects, which are destroyed here too.
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (!objects[i]->parentObject) Destroy(objects[i].get());
  for (std::size_t i = 0; i < objects.size(); ++i) Destroy(objects[i].get());
  routines.StopEverything();
  ReleaseDestroyed();
  objects.clear();
  ++objectListEdits;
  for (WalkList& w : walks) {
    w.members.clear();
    w.holes = 0;
    ++w.edits;
  }
  trails.clear();
  contacts.Clear();
  mainCamera = nullptr;
  clearing = false;
}

void Engine::BuildScene() {
  ClearScene();
  ++sceneLoads;
  if (sceneBuilder) sceneBuilder(*this);
}

}  // namespace Pellmora
