#pragma once
// Render components are data for a front end to draw; the gameplay writes them, nothing here draws.
#include <array>
#include <string>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace Pellmora {

class SpriteRenderer : public Component {
 public:
  std::string sprite;  // the name of a look declared in the scene file
  Color color;         // tint
  int layer = 0;       // drawing order, low first
  bool visible = true;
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
