#pragma once
// Render components are data for a front end to draw; the gameplay writes them, nothing here draws.
#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Pellmora {

// A look the scene file declares, by its place among the file's looks: the scene reader turns a look's
// name into it, so nothing looks a look up by name while the game runs. -1: no look (nothing is drawn).
struct LookId {
  int index = -1;
  bool operator==(const LookId&) const = default;
};

class Animator;

class SpriteRenderer : public Component {
 public:
  LookId look;  // how the front end draws it
  Color color;         // tint
  int layer = 0;       // drawing order, low first
  bool visible = true;
  // The animator of the same object whose character, when it plays one, is drawn in place of `look`
  // (the cube's); null: none. Set where both are made, so a painter need not search the object for it.
  const Animator* animator = nullptr;
};

class TrailRenderer : public Component {
 public:
  Color startColor;
  Color endColor{1, 1, 1, 0};
  float width = 0.4f;
  static constexpr int kPoints = 24;
  // Recent world positions, newest at `head`; recorded by the engine once per frame.
  std::array<Vector3, kPoints> points{};
  int head = 0;
  int count = 0;
  void Record(Vector3 p);
};

// The cube's animator: which of the scene's characters it shows, from 1 (the scene file's states
// "Character1", "Character2", ..., resolved by the scene reader); 0 shows the sprite's own look.
class Animator : public Component {
 public:
  void Play(int character) { currentCharacter = character; }
  int Character() const { return currentCharacter; }

 private:
  int currentCharacter = 0;
};

}  // namespace Pellmora
