#pragma once
// A small scene and the behaviours it names, for the loader's tests: every kind of field, a pointer to
// another object's behaviour, a custom type with its own check, a required field and the scene rules.
#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/component.h"
#include "platform/engine/engine.h"
#include "platform/engine/field.h"
#include "scene/behaviour_registry.h"
#include "scene/field_checks.h"
#include "scene/json_read.h"

namespace Pellmora::Testing {

// Wide enough for every case of the loader's tests; the out-of-range cases use the game's own fields.
inline constexpr Bounds kWide = Between(-1000, 1000);

struct Span {
  float min = 0, max = 0;
  static constexpr auto Fields() { return std::tuple{Field("min", &Span::min, kWide), Field("max", &Span::max, kWide)}; }
};

// Found by argument-dependent lookup: a custom type reads itself and refuses what makes no sense.
inline ReadError FromJson(const Json& j, Span& s) {
  if (ReadError e = ReadFields(j, s, Span::Fields())) return e;
  if (s.min > s.max) return ReadError::Because("min above max").At("max");
  return {};
}

class Probe : public Behaviour {
 public:
  float speed = 1;
  int count = 0;
  bool on = false;
  std::string label;
  Vector2 size;
  Vector3 at;
  Color tint;
  std::vector<float> heights;
  std::array<int, 2> pair{};
  std::vector<Span> spans;
  Probe* buddy = nullptr;
  bool sawPlayerWhenCreated = false;

  static constexpr auto Fields() {
    return std::tuple{Field("speed", &Probe::speed, kWide),   Field("count", &Probe::count, kWide),
                      Field("on", &Probe::on),         Field("label", &Probe::label),
                      Field("size", &Probe::size, kWide),     Field("at", &Probe::at, kWide),
                      Field("tint", &Probe::tint),     Field("heights", &Probe::heights, kWide),
                      Field("pair", &Probe::pair, kWide),     Field("spans", &Probe::spans),
                      Field("buddy", &Probe::buddy)};
  }

 private:
  void OnCreate() override { sawPlayerWhenCreated = World().FindWithTag("Player") != nullptr; }
};

class Gauge : public Behaviour {
 public:
  float level = 0;
  static constexpr auto Fields() { return std::tuple{Field("level", &Gauge::level, kWide)}; }
};

class Quiet : public Behaviour {};

inline BehaviourRegistry TestRegistry() {
  BehaviourRegistry r;
  r.Add<Probe>("Probe");
  r.Add<Gauge>("Gauge").Require("level").Check([](const Gauge& g) { return InRange(g.level, 0, 10, "level"); });
  r.Add<Quiet>("Quiet");
  r.RequireStock("Column", 2, "the wall stacks two");
  r.RequireObject(ObjectMatch::Tag("Player"), "the cube");
  r.RequireOrder(ObjectMatch::Role("pool"), ObjectMatch::Tag("Player"), "pooled objects look for the cube");
  r.RequireOrder(ObjectMatch::Behaviour("Quiet"), ObjectMatch::Camera(), "it looks through the camera");
  return r;
}

// Comments and trailing commas are part of the format.
inline const char* const kTestScene = R"({
  // looks
  "looks": { "box": { "shape": "rect", "size": [1, 1] }, },
  "characters": [ { "name": "One", "trailColor": "#ff0000", "look": "box" } ],
  "templates": {
    "Column": {
      "tag": "Obstacle",
      "collider": { "shape": "box", "size": [1, 4], "offset": [0, 2] },
      "sprite": { "look": "box", "layer": 3 },
      "behaviours": { "Probe": { "speed": 2.5, "buddy": "Player" } },
      "children": [ { "name": "Cap", "position": [0, 4, 0] } ]
    }
  },
  "pool": { "position": [-50, -50, 0], "stock": { "Column": 3 } },
  "objects": [
    { "name": "Camera", "position": [0, 0, -10], "camera": { "orthographicSize": 3.6 } },
    { "name": "Player", "tag": "Player", "position": [1, 2, 0],
      "collider": { "shape": "circle", "radius": 0.25 },
      "behaviours": {
        "Probe": { "count": 3, "on": true, "label": "cube", "size": [1, 2], "at": [1, 2, 3], "tint": "#336699",
                   "heights": [0.5, 1.5], "pair": [4, 5], "spans": [{"min": 0, "max": 1}] },
        "Gauge": { "level": 2 },
      } },
    { "name": "Pool", "role": "pool" },
    /* the last one */ { "name": "Watcher", "behaviours": { "Probe": { "buddy": "Player" } } },
  ]
})";

}  // namespace Pellmora::Testing
