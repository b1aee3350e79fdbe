/*
 * Folds the game's state into one 64-bit FNV-1a value by passing each field through a single
 * Hasher, whose running hash seeds the next call. The order of the fields is therefore part of the
 * result: moving, adding or dropping one changes every hash, and stored replays no longer match.
 */
#include "app/tools/state_hash.h"

#include <cmath>
#include <cstring>

#include "gameplay/flow/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/services/services.h"

namespace Pellmora {

namespace {

struct Hasher {
  uint64_t h = kFnv1a64Basis;

  void Bytes(const void* p, std::size_t n) { h = Fnv1a64(p, n, h); }
  void U64(uint64_t v) { Bytes(&v, sizeof v); }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  // Bits of the value, with -0 folded into 0 and every NaN into one, so that only differences that can
  // change play count.
  void F32(float v) {
    // -0 compares equal to 0, so this assignment clears its sign bit.
    if (v == 0.0f) v = 0.0f;
    uint32_t bits;
    if (std::isnan(v))
      bits = 0x7fc00000u;
    else
      std::memcpy(&bits, &v, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Text(const std::string& s) {
    Bytes(s.data(), s.size());
    // The length marks where a text ends: without it "ab" then "c" would hash like "a" then "bc".
    U64(s.size());
  }
};

}  // namespace

uint64_t StateHash(const Engine& engine, int64_t coinBase) {
  Hasher h;
  for (const auto& o : engine.Objects()) {
    if (o->IsDestroyed() || !o->activeInHierarchy()) continue;
    h.Text(o->name);
    Vector3 p = o->transform.position();
    h.F32(p.x);
    h.F32(p.y);
    h.F32(p.z);
  }
  const Services& services = Services::Of(engine);
  h.I64(services.score.Current());
  // A total of 130 with a base of 100 hashes as 30, like a total of 30 with a base of 0.
  h.I64(services.wallet.Total() - coinBase);
  const RunState& run = RunState::Of(engine);
  h.I64(static_cast<int>(run.gameMode));
  h.F32(run.mileStones);
  if (const GameManager* gm = GameManager::In(engine)) {
    h.I64(static_cast<int64_t>(gm->GetGameState()));
    h.I64(gm->PowerCount);
    h.I64(gm->SheetCount);
    h.I64(gm->BossCount);
  } else {
    h.I64(-1);
  }
  h.F32(engine.TimeScale());
  h.U64(engine.random.State());
  return h.h;
}

}  // namespace Pellmora
