/*
 * Spins, hovers and flies the coin by routines that move it a little each frame. Hover and flight
 * both write the height, so GoUp raises `stop` before starting the flight, and the hover quits
 * before its next write. The spin ignores `stop`.
 */
#include "gameplay/pickups/coin_controller.h"

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/services/coin_wallet.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {
void SetY(Transform& t, float y) {
  const Vector3 p = t.position();
  t.SetPosition({p.x, y, p.z});
}
}  // namespace

void CoinController::GoUp() {
  stop = true;
  StartRoutine(Up());
}

Routine CoinController::Rotate() {
  for (;;) {
    // A fixed angle per frame, not scaled by DeltaTime, so the spin quickens with the frame rate.
    transform().Rotate({0, turnPerFrame, 0});
    co_await NextFrame{};
  }
}

Routine CoinController::Bounce() {
  for (;;) {
    const float half = bounceTime * 0.5f;
    // Read again each cycle, from where the coin now is.
    const float startY = transform().position().y;
    const float endY = startY + bounceHeight;
    float t = 0;
    while (t < half) {
      if (stop) co_return;
      t += DeltaTime();
      SetY(transform(), Lerp(startY, endY, t / half));
      co_await NextFrame{};
    }
    float r = 0;
    while (r < half) {
      if (stop) co_return;
      r += DeltaTime();
      SetY(transform(), Lerp(endY, startY, r / half));
      co_await NextFrame{};
    }
  }
}

Routine CoinController::Up() {
  // Half of upTime is 0.5 s, so the 10 units pass at about 20 per second.
  const float half = upTime * 0.5f;
  const float startY = transform().position().y;
  const float endY = startY + upHeight;
  float t = 0;
  while (t < half) {
    t += DeltaTime();
    SetY(transform(), Lerp(startY, endY, t / half));
    co_await NextFrame{};
  }
  // Parked under the wallet, out of play; the collider is ready for whoever takes the coin out again.
  gameObject().SetActive(false);
  if (Collider* c = gameObject().GetComponent<Collider>()) c->enabled = true;
  transform().SetPosition({0, 0, 0});
  if (GameObject* parking = Services::Of(*this).wallet.parkingObject) gameObject().SetParent(parking);
}

}  // namespace Pellmora
