#pragma once
// The object pool: a FIFO stock of ready-made objects per pool type. A take hands out the object returned
// longest ago, activated but still at the pool's position, so its activation runs before the caller places
// it. A return deactivates the object, parks it under the pool and appends it to the back of its stock.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"

namespace Pellmora {

class Engine;
class GameObject;

class ObjectPool : public Behaviour {
 public:
  using Factory = std::function<GameObject*(const std::string& type)>;
  struct StockEntry {
    std::string type;
    int count = 0;
  };

  // The pool of the scene `world` plays (the newest made), or null.
  static ObjectPool* In(const Engine& world);
  // The same for the gameplay: the scene reader refuses a scene without one, so play never runs without
  // it, and asking for it then is a fault that stops the program with a message.
  static ObjectPool& InScene(const Engine& world);

  // Creates `count` objects of each type through `factory` and puts them in stock.
  void Fill(const std::vector<StockEntry>& stock, Factory factory);
  // An empty stock (or a type the pool does not know) yields nothing: play goes on without the object.
  GameObject* Take(std::string_view type);
  // As Take, but an empty stock makes a new object through the factory and hands that out.
  GameObject* TakeOrMake(std::string_view type);
  // Does nothing for an object whose name is not a pool type, or that is already in stock.
  void Return(GameObject* object);

  bool IsPoolType(std::string_view type) const { return Find(type) != nullptr; }
  int InStock(std::string_view type) const;
  int Owned(std::string_view type) const;
  // Every object the pool owns, for checks that each is in stock or in play, once.
  void ForEachOwned(const std::function<void(const std::string& type, GameObject*)>& visit) const;

 private:
  struct TypeStock {
    std::string type;
    std::vector<GameObject*> ring;  // FIFO ring, at least one slot per owned object
    std::size_t front = 0;
    std::size_t size = 0;
    std::vector<GameObject*> owned;
    uint64_t mark = ++lastStockMark;
  };
  TypeStock* Find(std::string_view type);
  const TypeStock* Find(std::string_view type) const;
  void Adopt(TypeStock& s, GameObject* o);
  void Push(TypeStock& s, GameObject* o);
  void Stock(GameObject* object, bool madeNow);  // Return, knowing whether the pool has just made it
  GameObject* HandOut(TypeStock* s);

  void OnCreate() override;
  void OnDestroyed() override;

  std::vector<TypeStock> types;
  // Stocks are numbered from 1, never reusing a number (a new pool's stock may take a gone one's memory),
  // so an object can carry the number of the stock that owns it as a mark.
  static inline uint64_t lastStockMark = 0;
  Factory make;
};

}  // namespace Pellmora
