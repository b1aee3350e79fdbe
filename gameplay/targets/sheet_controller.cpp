#include "gameplay/targets/sheet_controller.h"

#include <algorithm>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/game_tags.h"
#include "gameplay/hazards/course_piece.h"
#include "gameplay/hazards/shake.h"
#include "gameplay/player/player_controller.h"
#include "gameplay/targets/target_drop.h"
#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/render.h"
#include "platform/services/object_pool.h"
#include "platform/services/score_keeper.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {
constexpr float kGearWait = 0.1f;    // the spawner has set isMove by then
constexpr float kFallWait = 0.2f;    // ... and posY
constexpr float kBreakWait = 0.05f;  // between the breaking touch and the sheet leaving
constexpr float kEffectAbove = 1.0f;
}  // namespace

void SheetController::OnCreate() {
  playerController = FindPlayerController(World());
  spriteRenderUnit = gameObject().GetComponent<SpriteRenderer>();
  attached.reserve(8);
}

void SheetController::OnActivate() {
  // The pool may have made this sheet before the cube existed; the first real take finds it.
  if (!playerController) playerController = FindPlayerController(World());
  const int most = static_cast<int>(sheetState.size());
  healPoint = Rng().Range(1, most + 1);
  ShowHealPoints();
  StartRoutine(ActiveMove());
  StartRoutine(FallDown());
}

void SheetController::ShowHealPoints() {
  const std::size_t i = static_cast<std::size_t>(healPoint - 1);
  if (spriteRenderUnit && healPoint >= 1 && i < sheetState.size()) spriteRenderUnit->look = sheetState[i];
}

Routine SheetController::ActiveMove() {
  co_await Seconds{kGearWait};
  if (!isMove) co_return;  // a still sheet hangs on the spawner's chain instead
  for (float offset : posYGear) {
    GameObject* gear = ObjectPool::InScene(World()).Take("Gear");
    if (!gear) continue;  // none left: this sheet moves with one gear fewer
    const Vector3 p = transform().position();
    gear->transform.SetPosition({p.x, p.y + offset, 0});
    gear->SetParent(&gameObject(), GameObject::Keep::WorldPosition);
  }
}

Routine SheetController::FallDown() {
  co_await Seconds{kFallWait};
  // A sheet broken while it waited is on its way out: the super dash must not aim at it.
  if (playerController && !IsBroken()) playerController->TargetList.push_back(&transform());
  float t = 0;
  const float startY = transform().position().y;
  while (t < fallLimit) {
    Vector3 p = transform().position();
    if (p.y <= posY) {
      // A shake begun by a hit during the fall may still run (its jitter can dip below posY); it would
      // put the sheet back where it began, so it puts it back at posY. Without one, no shake reads this.
      if (originalPos.y > posY) originalPos.y = posY;
      if (isMove) StartRoutine(MoveVer(speedVer));
      co_return;
    }
    t += DeltaTime();
    const float f = std::min(t * 0.5f * 5.0f, 1.0f);
    p.y = f >= 1.0f ? posY : startY + (posY - startY) * f;
    transform().SetPosition(p);
    co_await NextFrame{};
  }
}

Routine SheetController::MoveVer(float _speed) {
  for (;;) {
    bool moved = false;
    while (transform().position().y > minY) {
      transform().Translate({0, -_speed * DeltaTime(), 0}, Space::World);
      moved = true;
      co_await NextFrame{};
    }
    while (transform().position().y < maxY) {
      transform().Translate({0, _speed * DeltaTime(), 0}, Space::World);
      moved = true;
      co_await NextFrame{};
    }
    // With minY at or above maxY a sheet between them would loop without ever yielding.
    if (!moved) co_await NextFrame{};
  }
}

Routine SheetController::Shake() { return ShakeRoutine(transform(), originalPos, shaking, shakeDuration, shakeAmplitude); }

void SheetController::OnContactBegin(Collider& other) {
  if (other.gameObject().tag != Tags::Player) return;
  if (!playerController || playerController->IsDie()) return;
  if (IsBroken()) return;  // broken already and waiting to leave: it breaks once
  Services::Of(*this).score.AddPoints(2);
  --healPoint;
  if (healPoint > 0) {
    ShowHealPoints();
    StartRoutine(Shake());
    return;
  }
  LeaveTargetList(playerController, transform());
  GameManager& gm = GameManager::InScene(World());
  --gm.SheetCount;
  ++gm.sheetsBroken;
  StartRoutine(DropCollect());
}

Routine SheetController::DropCollect() {
  co_await Seconds{kBreakWait};
  ObjectPool& pool = ObjectPool::InScene(World());
  const Vector3 p = transform().position();
  if (GameObject* efx = pool.Take("SheetEfx"))
    efx->transform.SetPosition({p.x, p.y + kEffectAbove, 0});
  RollDrop(World(), p);
  ReturnAttached();
  pool.Return(&gameObject());
}

void SheetController::GatherActiveBelow(const GameObject& o) {
  for (GameObject* child : o.children()) {
    if (!child->activeInHierarchy()) continue;
    attached.push_back(child);
    GatherActiveBelow(*child);
  }
}

// Gears or the chain, and anything hanging from them, in hierarchy order. Gathered first: a return takes
// the object out of the hierarchy being walked.
void SheetController::ReturnAttached() {
  if (gameObject().children().empty()) return;
  attached.clear();
  GatherActiveBelow(gameObject());
  for (GameObject* o : attached) ObjectPool::InScene(World()).Return(o);
  attached.clear();
}

}  // namespace Pellmora
