// The endless course (mode 0): one column of one or two obstacles at a time, 4 or 5 units past the last,
// leaving a free band [minY, maxY] for the cube, and at most one pickup inside that band.
#include <string_view>

#include "gameplay/flow/game_manager.h"
#include "gameplay/flow/pool_types.h"
#include "platform/engine/engine.h"
#include "platform/services/object_pool.h"

namespace Pellmora {

namespace {

constexpr float kDefaultMaxY = 4.5f;     // nothing hangs above
constexpr float kDefaultMinY = 0.3f;     // nothing rises from below
constexpr float kGapBelowHanging = 0.7f;  // maxY = y - 0.7 under an obstacle at y > 0
constexpr float kOverColumn = 4.3f;      // minY = y + 4.3 over a "StoneColumn" at y <= 0
constexpr float kOverStone = 1.3f;       // minY = y + 1.3 over a "Stone" at y <= 0
constexpr float kColumnReach = 4.0f;     // a "StoneColumn" reaches this far above its origin
constexpr float kClearance = 1.5f;       // the upper obstacle stands at least this far above a lower column

// Leaves the object out when the pool has none of that type; the column goes on without it.
GameObject* TakeAndPlace(ObjectPool& pool, std::string_view type, Vector3 at) {
  GameObject* o = pool.Take(type);
  if (o) o->transform.SetPosition(at);
  return o;
}

// A uniform entry of `table` at an index in [from, size).
float DrawHeight(Random& rng, const std::vector<float>& table, int from) {
  return table[static_cast<std::size_t>(rng.Range(from, static_cast<int>(table.size())))];
}

// The first index whose height clears the top of a lower column at `columnY` by kClearance; 0 if none.
int FirstClearIndex(const std::vector<float>& table, float columnY) {
  for (std::size_t i = 0; i < table.size(); ++i)
    if (table[i] - (columnY + kColumnReach) >= kClearance) return static_cast<int>(i);
  return 0;
}

}  // namespace

float GameManager::CreateObstacleObject() {
  Random& rng = Rng();
  const int gap = rng.Range(4, 6);
  quantity = rng.Range(1, 3);
  maxY = kDefaultMaxY;
  minY = kDefaultMinY;
  const float x = Run().mileStones + static_cast<float>(gap);

  int d = 0;                  // the kind of the single or upper obstacle
  GameObject* last = nullptr;  // that obstacle, when the pool had one
  float y = 0;
  if (quantity == 1) {
    d = rng.Range(0, 4);
    const std::string& type = NameObjectArray[static_cast<std::size_t>(d)];
    last = ObjectPool::InScene(World()).Take(type);
    y = DrawHeight(Rng(), LimitPosyList[static_cast<std::size_t>(d)], 0);
    if (last) last->transform.SetPosition({x, y, 0});
    // Kinds are told apart by pool type name, which is the object's name.
    if (y > 0)
      maxY = y - kGapBelowHanging;
    else if (type == kColumnType)
      minY = y + kOverColumn;
    else if (type == kStoneType)
      minY = y + kOverStone;
  } else if (rng.Range(0, 2) == 1) {
    // A column from below and a stone or column from above.
    const float f = static_cast<float>(rng.Range(-2, 0));
    TakeAndPlace(ObjectPool::InScene(World()), kColumnType, {x, f, 0});
    minY = f + kOverColumn;
    d = rng.Range(0, 2);
    const std::vector<float>& table = LimitPosyList[static_cast<std::size_t>(d)];
    const int s = FirstClearIndex(table, f);
    last = ObjectPool::InScene(World()).Take(NameObjectArray[static_cast<std::size_t>(d)]);
    y = DrawHeight(Rng(), table, s);
    maxY = y - kGapBelowHanging;
    if (last) last->transform.SetPosition({x, y, 0});
  } else {
    // A stone on the ground and a stone or column from above.
    TakeAndPlace(ObjectPool::InScene(World()), kStoneType, {x, 0, 0});
    d = rng.Range(0, 2);
    const std::string& type = NameObjectArray[static_cast<std::size_t>(d)];
    last = ObjectPool::InScene(World()).Take(type);
    const int s = type == kStoneType ? 3 : 5;  // both start at 2.5
    y = DrawHeight(Rng(), LimitPosyList[static_cast<std::size_t>(d)], s);
    if (last) last->transform.SetPosition({x, y, 0});
    minY = kOverStone;
    maxY = y - kGapBelowHanging;
  }

  // A hanging stone or column hangs on a chain; the chain is not attached and goes back by itself.
  // Without its stone (none left in the pool) there is nothing to hang.
  if (last && (d == 0 || d == 1) && last->transform.position().y > 0)
    TakeAndPlace(ObjectPool::InScene(World()), "Chain", last->transform.position());
  ++columnsPlaced;
  return x;
}

void GameManager::CreateDiamondPowerUp(float _mileStone, float _min, float _max) {
  Random& rng = Rng();
  if (rng.Value() <= coinFrequency) {
    float y;
    if (quantity == 1) {
      y = rng.Range(_min, _max);
    } else {
      // In a two-obstacle column the diamond sits at one edge of the band.
      y = rng.Range(0, 2) == 1 ? _max : _min;
    }
    TakeAndPlace(ObjectPool::InScene(World()), "Diamond", {_mileStone, y, 0});
    return;
  }
  if (rng.Value() > powerUpFrequency) return;
  if (PowerCount >= powerMax) return;
  const std::string_view type = PickType(powerUpTypes, rng);
  GameObject* power = ObjectPool::InScene(World()).Take(type);
  const float y = rng.Range(_min, _max);
  // Counted only when one was placed: a power-up that never came out could not give its 1 back.
  if (!power) return;
  ++PowerCount;
  power->transform.SetPosition({_mileStone, y, 0});
}

}  // namespace Pellmora
