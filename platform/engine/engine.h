#pragma once
// The engine: the scene's objects, the frame loop, game time, input, the shared generator, routines,
// trigger contacts, the main camera and scene reload.
//
// One frame: per-frame steps of every active behaviour (first-frame steps just before a behaviour's first
// per-frame step) -> due routine steps -> after-updates steps -> contacts that began -> end of frame
// (destroyed objects released; a requested scene reload happens here).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/contacts.h"
#include "platform/engine/game_object.h"
#include "platform/engine/input.h"
#include "platform/engine/random.h"
#include "platform/engine/routine.h"
#include "platform/engine/world_context.h"

namespace Pellmora {

class Camera;

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- objects
  // A live object runs its created and activated hooks as components are added.
  GameObject* CreateObject(std::string name, Tag tag = Tag());
  // An object that is not live yet: a scene builder sets it up, then calls Awaken.
  GameObject* CreateToAwaken(std::string name, Tag tag = Tag());
  void Awaken(GameObject* root);
  void Destroy(GameObject* object);  // at once; the memory is released at the end of the frame
  GameObject* FindWithTag(Tag tag) const;
  GameObject* FindByName(std::string_view name) const;
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects; }
  // Counts every change to the object list (an object made, released, or the scene cleared). A reader that
  // remembers objects compares this rather than addresses: a new object may take a released one's memory
  // in one build and not in another.
  uint64_t ObjectListEdits() const { return objectListEdits; }

  // --- the frame
  void Step(float realDeltaTime);  // a negative or NaN delta counts as 0
  Input input;
  Random random;

  // --- time
  float DeltaTime() const { return deltaTime; }
  float TimeScale() const { return timeScale; }
  void SetTimeScale(float s) { timeScale = s > 0 ? s : 0; }  // never negative; NaN stops time
  double GameTime() const { return gameTime; }
  int64_t FrameCount() const { return frameCount; }
  int targetFrameRate = 30;

  // --- screen and camera
  int screenWidth = 1280;
  int screenHeight = 720;
  Camera* MainCamera() const { return mainCamera; }

  // --- scene
  std::string activeSceneName = "Main";
  std::function<void(Engine&)> sceneBuilder;
  void LoadScene(const std::string& name);  // reloads at the end of this frame
  void BuildScene();                        // clears the scene and builds it now
  int SceneLoads() const { return sceneLoads; }

  // What the run keeps beside the engine (its services, what survives a reload): the behaviours reach it
  // through their object's engine.
  WorldContext& Context() { return context; }
  const WorldContext& Context() const { return context; }

  RoutineScheduler& Routines() { return routines; }
  ContactSystem& Contacts() { return contacts; }
  const ContactSystem& Contacts() const { return contacts; }

 private:
  friend class GameObject;
  GameObject* MakeObject(std::string name, Tag tag, bool live);
  void Register(GameObject* o, Component* c);
  void Unregister(Component* c);
  // An object's activity in the hierarchy changed: its behaviours and colliders join or leave the lists
  // of what is in play.
  void ActivityChanged(const GameObject& o);
  void ListBehaviour(Behaviour* b, bool inPlay);  // on or off each walk it wants
  void SetOnWalk(int walk, Behaviour* b, bool on);
  friend class Behaviour;
  void LeaveWalk(Behaviour* b, int walk);  // its class leaves that hook empty
  template <class StepFn>
  void Walk(int walk, uint64_t createdBefore, StepFn step);
  void ClearScene();
  void ReleaseDestroyed();

  WorldContext context;  // before the objects, so it outlives them: the scene's last hooks still reach it
  std::vector<std::unique_ptr<GameObject>> objects;
  // Per walk (per-frame steps, after-updates steps): the behaviours of objects active in the hierarchy
  // whose class fills that hook, in creation order. A frame visits these and no idle pooled object, so
  // its cost follows what is in play.
  struct WalkList {
    // A behaviour that leaves leaves a hole (null) that keeps its creation order, so leaving costs a
    // search and no shifting, and one that comes back (a pooled object taken again) fills its own hole.
    // The holes are closed up, in order, once they are half the list. A list of up to kShort members
    // leaves no hole: the leaver is taken out at once.
    static constexpr std::size_t kShort = 64;
    struct Member {
      uint64_t order;
      Behaviour* behaviour;
    };
    std::vector<Member> members;
    std::size_t holes = 0;
    uint64_t edits = 0;  // a walk finds its place again when this moved during a step
  };
  WalkList walks[Behaviour::kWalks];
  uint64_t nextCreationOrder = 0;
  uint64_t objectListEdits = 0;
  std::vector<class TrailRenderer*> trails;
  bool anyDestroyed = false;
  // While the whole scene goes, the walk lists and the trails are dropped at the end rather than edited
  // one leaver at a time (which made clearing n behaviours cost n * n).
  bool clearing = false;
  bool reloadRequested = false;
  Camera* mainCamera = nullptr;
  RoutineScheduler routines;
  ContactSystem contacts;
  float deltaTime = 0;
  float timeScale = 1;
  double gameTime = 0;
  int64_t frameCount = 0;
  int sceneLoads = 0;
};

// Inline: the gameplay asks for these in nearly every step.
inline float Behaviour::DeltaTime() const { return World().DeltaTime(); }
inline Random& Behaviour::Rng() const { return World().random; }

}  // namespace Pellmora
