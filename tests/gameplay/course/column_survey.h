#pragma once
// Builds columns by calling the course generator directly on a course scene and reads back what it
// placed, the way a player would see it: which pieces stand at the column's x, at what heights, with
// what free band. Every piece goes back to the pool afterwards, so any number of columns can be surveyed.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/gameplay/hazards/course_pieces.h"

namespace Pellmora::Testing {

struct Piece {
  std::string type;
  Vector3 at;
  GameObject* object = nullptr;
};

struct Column {
  float x = 0, gap = 0;
  int quantity = 0;
  float minY = 0, maxY = 0;
  std::vector<Piece> obstacles;  // lowest first
  std::vector<Piece> chains;
  std::vector<Piece> pickups;
};

// The six cases of a column.
enum class ColumnCase { Stone, StoneColumn, BarGroup, FloatStone, ColumnAndUpper, StoneAndUpper, Unknown };

inline ColumnCase Classify(const Column& c) {
  if (c.obstacles.size() == 1) {
    const std::string& t = c.obstacles[0].type;
    if (t == "Stone") return ColumnCase::Stone;
    if (t == "StoneColumn") return ColumnCase::StoneColumn;
    if (t == "BarGroup") return ColumnCase::BarGroup;
    if (t == "FloatStone") return ColumnCase::FloatStone;
  } else if (c.obstacles.size() == 2) {
    if (c.obstacles[0].type == "StoneColumn") return ColumnCase::ColumnAndUpper;
    if (c.obstacles[0].type == "Stone") return ColumnCase::StoneAndUpper;
  }
  return ColumnCase::Unknown;
}

inline bool IsObstacleType(const std::string& t) {
  return t == "Stone" || t == "StoneColumn" || t == "BarGroup" || t == "FloatStone";
}

// Works on the live game controller and pool of `world`, whichever scene built them.
struct ColumnSurvey {
  Engine& world;
  GameManager* Gm() const { return GameManager::In(world); }
  ObjectPool* Pool() const { return ObjectPool::In(world); }

  // Everything the pool has out, grouped by kind; then all of it goes back.
  Column Collect(float x, float gap) {
    Column c;
    c.x = x;
    c.gap = gap;
    c.quantity = Gm()->quantity;
    c.minY = Gm()->minY;
    c.maxY = Gm()->maxY;
    std::vector<GameObject*> out;
    Pool()->ForEachOwned([&](const std::string&, GameObject* o) {
      if (!o->inPoolStock) out.push_back(o);
    });
    for (GameObject* o : out) {
      Piece p{o->name, o->transform.position(), o};
      if (IsObstacleType(o->name))
        c.obstacles.push_back(p);
      else if (o->name == "Chain")
        c.chains.push_back(p);
      else
        c.pickups.push_back(p);
    }
    std::sort(c.obstacles.begin(), c.obstacles.end(), [](const Piece& a, const Piece& b) { return a.at.y < b.at.y; });
    return c;
  }
  void ReturnAll(const Column& c) {
    for (const auto* list : {&c.obstacles, &c.chains, &c.pickups})
      for (const Piece& p : *list) Pool()->Return(p.object);
  }

  // One column past mileStones, as the game controller asks for it; with its pickup if `withPickup`.
  // `keep` leaves the pieces out, for a look at them; the next call must not come before ReturnAll.
  Column Next(bool withPickup = false, bool keep = false) {
    const float from = RunState::Of(world).mileStones;
    const float x = Gm()->CreateObstacleObject();
    RunState::Of(world).mileStones = x;
    if (withPickup) Gm()->CreateDiamondPowerUp(x, Gm()->minY, Gm()->maxY);
    Column c = Collect(x, x - from);
    if (!keep) ReturnAll(c);
    return c;
  }
};

}  // namespace Pellmora::Testing
