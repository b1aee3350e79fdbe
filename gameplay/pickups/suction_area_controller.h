#pragma once
// The magnet's suction area ("SuctionArea"): sits just above the cube and starts every diamond it touches
// following the cube. Wider in modes 1 and 2, where the screen stands still and drops land all over it.
#include "platform/engine/component.h"

namespace Pellmora {

class PlayerController;
class CircleCollider;

class SuctionAreaController : public Behaviour {
 public:
  PlayerController* playerController = nullptr;  // looked up when the object is created
  CircleCollider* cirCollider = nullptr;         // this object's trigger circle
  static constexpr float courseRadius = 2.5f;    // mode 0
  static constexpr float arenaRadius = 8.0f;     // modes 1 and 2
  static constexpr float height = 0.5f;          // above the cube

 private:
  void OnCreate() override;
  void OnActivate() override;
  void OnUpdate() override;
  void OnContactBegin(Collider& other) override;
};

}  // namespace Pellmora
