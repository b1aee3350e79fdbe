#include "platform/engine/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/camera.h"
#include "platform/engine/collider.h"
#include "platform/engine/render.h"

namespace Pellmora {

namespace {
Engine* currentEngine = nullptr;
}

Engine::Engine() {
  objects.reserve(1024);
  behaviours.reserve(1024);
  currentEngine = this;
}

Engine::~Engine() {
  // The last hooks run with this engine current, whichever engine was current before.
  Engine* previous = currentEngine;
  currentEngine = this;
  ClearScene();
  currentEngine = previous == this ? nullptr : previous;
}

Engine& Engine::Current() {
  if (!currentEngine) {
    std::fputs("pellmora: no engine is running\n", stderr);
    std::abort();
  }
  return *currentEngine;
}

bool Engine::HasCurrent() { return currentEngine != nullptr; }
void Engine::MakeCurrent() { currentEngine = this; }

GameObject* Engine::CreateObject(std::string name, Tag tag, bool live) {
  objects.push_back(std::make_unique<GameObject>(*this, std::move(name), tag));
  GameObject* o = objects.back().get();
  o->live = live;
  o->hierarchyActive = o->selfActive;
  return o;
}

void Engine::Awaken(GameObject* root) {
  // Created hooks for the whole hierarchy first, then activation, so a parent's activation sees its
  // children set up.
  std::vector<GameObject*> order{root};
  for (std::size_t i = 0; i < order.size(); ++i)
    for (GameObject* c : order[i]->childObjects) order.push_back(c);
  for (GameObject* o : order) {
    o->live = true;
    o->hierarchyActive = o->selfActive && (!o->parentObject || o->parentObject->hierarchyActive);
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

void Engine::Register(GameObject* /*o*/, Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) behaviours.push_back(b);
  if (auto* col = dynamic_cast<Collider*>(c)) contacts.Register(col);
  if (auto* cam = dynamic_cast<Camera*>(c); cam && !mainCamera) mainCamera = cam;
  if (auto* t = dynamic_cast<TrailRenderer*>(c)) trails.push_back(t);
}

void Engine::Unregister(Component* c) {
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    routines.StopAll(b);
    std::replace(behaviours.begin(), behaviours.end(), b, static_cast<Behaviour*>(nullptr));
  }
  if (auto* col = dynamic_cast<Collider*>(c)) contacts.Unregister(col);
  if (c == mainCamera) mainCamera = nullptr;
  if (auto* t = dynamic_cast<TrailRenderer*>(c)) std::erase(trails, t);
}

void Engine::Destroy(GameObject* object) {
  if (!object || object->destroyed) return;
  // Children first go with their parent.
  for (std::size_t i = 0; i < object->childObjects.size(); ++i) Destroy(object->childObjects[i]);
  if (object->hierarchyActive) {
    object->selfActive = false;
    object->RefreshActivation();
  }
  if (object->live)
    for (auto& c : object->components)
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) b->OnDestroyed();
  object->destroyed = true;
  object->hierarchyActive = false;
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
  // The engine being stepped is the one the gameplay talks to, even if another was made since.
  currentEngine = this;
  if (!(realDeltaTime > 0)) realDeltaTime = 0;  // time never runs backwards, and NaN is no time
  ++frameCount;
  deltaTime = realDeltaTime * timeScale;
  gameTime += deltaTime;

  // Per-frame steps. Walk by index: a step may create behaviours, which join from the next frame.
  std::size_t n = behaviours.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours[i];
    if (!b || !b->gameObject().activeInHierarchy()) continue;
    if (!b->firstFrameDone) {
      b->firstFrameDone = true;
      b->OnFirstFrame();
      if (!behaviours[i] || !b->gameObject().activeInHierarchy()) continue;
    }
    b->OnUpdate();
  }

  routines.RunDue(frameCount, gameTime);

  n = behaviours.size();
  for (std::size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours[i];
    if (b && b->firstFrameDone && b->gameObject().activeInHierarchy()) b->OnAfterUpdates();
  }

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
  std::erase(behaviours, nullptr);
  for (auto& o : objects)
    if (o->destroyed && o->parentObject) std::erase(o->parentObject->childObjects, o.get());
  std::erase_if(objects, [](const std::unique_ptr<GameObject>& o) { return o->destroyed; });
}

void Engine::LoadScene(const std::string& name) {
  activeSceneName = name;
  reloadRequested = true;
}

void Engine::ClearScene() {
  // By index: a destroyed hook may still create objects, which are destroyed here too.
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (!objects[i]->parentObject) Destroy(objects[i].get());
  for (std::size_t i = 0; i < objects.size(); ++i) Destroy(objects[i].get());
  routines.StopEverything();
  ReleaseDestroyed();
  objects.clear();
  behaviours.clear();
  trails.clear();
  contacts.Clear();
  mainCamera = nullptr;
}

void Engine::BuildScene() {
  currentEngine = this;
  ClearScene();
  ++sceneLoads;
  if (sceneBuilder) sceneBuilder(*this);
}

}  // namespace Pellmora
