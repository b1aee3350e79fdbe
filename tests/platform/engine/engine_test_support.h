#pragma once
// Shared by the engine's tests: a fresh engine per test stepped at a fixed 30 frames a second, and a
// behaviour that writes every hook it hears into a log, so a test reads a frame's order as plain text.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"

namespace Pellmora::Testing {

inline constexpr float kFrameTime = 1.0f / 30.0f;

using HookLog = std::vector<std::string>;

class HookRecorder : public Behaviour {
 public:
  HookRecorder(HookLog* log, std::string label) : log(log), label(std::move(label)) {}
  ~HookRecorder() override { Write("released"); }

  void Write(const std::string& what) {
    if (log) log->push_back(label + "." + what);
  }

  int contacts = 0;
  Collider* lastOther = nullptr;

 private:
  void OnCreate() override { Write("create"); }
  void OnActivate() override { Write("activate"); }
  void OnDeactivate() override { Write("deactivate"); }
  void OnFirstFrame() override { Write("first"); }
  void OnUpdate() override { Write("update"); }
  void OnAfterUpdates() override { Write("after"); }
  void OnDestroyed() override { Write("destroyed"); }
  void OnContactBegin(Collider& other) override {
    ++contacts;
    lastOther = &other;
    Write("contact:" + other.gameObject().name);
  }

  HookLog* log;
  std::string label;
};

// A behaviour whose per-frame and contact steps are whatever the test needs them to be.
class Scripted : public Behaviour {
 public:
  std::function<void()> onUpdate;
  std::function<void(Collider&)> onContact;

 private:
  void OnUpdate() override {
    if (onUpdate) onUpdate();
  }
  void OnContactBegin(Collider& other) override {
    if (onContact) onContact(other);
  }
};

// What a routine under test reports. Probes outlive the engine: a routine still running when the test ends
// is destroyed with the engine and writes its end there.
struct RoutineProbe {
  int steps = 0;
  bool ended = false;
};

class EngineTest : public ::testing::Test {
 protected:
  RoutineProbe& NewProbe() { return probes.emplace_back(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrameTime);
  }
  // A live object at `position` with a box collider of the given size.
  GameObject* BoxAt(const std::string& name, Vector3 position, Vector2 size = {1, 1}) {
    GameObject* o = engine.CreateObject(name);
    o->transform.SetPosition(position);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }

  // Declared before the engine so that they outlive its last hooks.
  HookLog log;
  std::deque<RoutineProbe> probes;
  Engine engine;
};

}  // namespace Pellmora::Testing
