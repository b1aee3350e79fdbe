// The object pool: FIFO stock per type, the rules of a return, empty takes, and what a taken object sees.
#include "platform/services/object_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace Pellmora::Testing {
namespace {

// Remembers where its object stood and whether it was active each time it was activated.
class ActivationWatch : public Behaviour {
 public:
  std::vector<Vector3> positionsAtActivation;

 private:
  void OnActivate() override { positionsAtActivation.push_back(transform().position()); }
};

class ObjectPoolTest : public EngineTest {
 protected:
  static constexpr Vector3 kPoolPlace{100, -50, 0};

  ObjectPoolTest() {
    GameObject* holder = engine.CreateObject("ObjectPool");
    holder->transform.SetPosition(kPoolPlace);
    pool = holder->AddComponent<ObjectPool>();
  }

  void Fill(const std::vector<ObjectPool::StockEntry>& stock) {
    pool->Fill(stock, [this](const std::string& type) {
      GameObject* o = engine.CreateObject(type, "Obstacle");
      o->AddComponent<ActivationWatch>();
      made.push_back(o);
      return o;
    });
  }

  ObjectPool* pool = nullptr;
  std::vector<GameObject*> made;  // in the order the factory made them
};

TEST_F(ObjectPoolTest, IsTheInstanceWhileItLives) {
  EXPECT_EQ(ObjectPool::In(engine), pool);
  EXPECT_EQ(&ObjectPool::InScene(engine), pool);
  engine.Destroy(&pool->gameObject());
  EXPECT_EQ(ObjectPool::In(engine), nullptr);
  // The gameplay's way in never hands out a pool that is gone: it stops, saying why.
  EXPECT_DEATH(ObjectPool::InScene(engine), "the scene has no object pool");
}

TEST_F(ObjectPoolTest, FillParksEveryObjectInactiveUnderThePool) {
  Fill({{"Stone", 3}, {"Diamond", 2}});
  EXPECT_EQ(pool->InStock("Stone"), 3);
  EXPECT_EQ(pool->InStock("Diamond"), 2);
  for (GameObject* o : made) {
    EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(o->parent(), &pool->gameObject());
    EXPECT_EQ(o->transform.position(), kPoolPlace);
  }
}

TEST_F(ObjectPoolTest, TakesHandOutTheObjectReturnedLongestAgo) {
  Fill({{"Stone", 3}});
  GameObject* first = pool->Take("Stone");
  GameObject* second = pool->Take("Stone");
  GameObject* third = pool->Take("Stone");
  EXPECT_EQ((std::vector<GameObject*>{first, second, third}), made) << "the fill order at first";

  pool->Return(third);
  pool->Return(first);
  EXPECT_EQ(pool->Take("Stone"), third);
  pool->Return(second);
  EXPECT_EQ(pool->Take("Stone"), first);
  EXPECT_EQ(pool->Take("Stone"), second);
}

TEST_F(ObjectPoolTest, TakeActivatesTheObjectAtThePoolsPlaceBeforeTheCallerPlacesIt) {
  Fill({{"Stone", 1}});
  GameObject* o = pool->Take("Stone");
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  auto* watch = o->GetComponent<ActivationWatch>();
  ASSERT_FALSE(watch->positionsAtActivation.empty());
  EXPECT_EQ(watch->positionsAtActivation.back(), kPoolPlace);
  EXPECT_EQ(pool->InStock("Stone"), 0);
}

TEST_F(ObjectPoolTest, ReturnDeactivatesParksAndAppendsTheObject) {
  Fill({{"Stone", 2}});
  GameObject* o = pool->Take("Stone");
  GameObject* elsewhere = engine.CreateObject("Course");
  o->SetParent(elsewhere);
  o->transform.SetPosition({7, 2, 0});

  pool->Return(o);

  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->parent(), &pool->gameObject());
  EXPECT_TRUE(elsewhere->children().empty());
  EXPECT_EQ(o->transform.position(), kPoolPlace);
  EXPECT_EQ(pool->InStock("Stone"), 2);
  EXPECT_NE(pool->Take("Stone"), o) << "it waits behind the one that stayed in stock";
  EXPECT_EQ(pool->Take("Stone"), o);
}

TEST_F(ObjectPoolTest, ReturnOfANameThatIsNoPoolTypeDoesNothing) {
  Fill({{"Stone", 1}});
  GameObject* stranger = engine.CreateObject("Cube");
  stranger->transform.SetPosition({3, 4, 0});
  pool->Return(stranger);
  pool->Return(nullptr);
  EXPECT_TRUE(stranger->activeSelf());
  EXPECT_EQ(stranger->parent(), nullptr);
  EXPECT_EQ(stranger->transform.position(), (Vector3{3, 4, 0}));
  EXPECT_FALSE(pool->IsPoolType("Cube"));
}

TEST_F(ObjectPoolTest, SecondReturnOfTheSameObjectDoesNotStockItTwice) {
  Fill({{"Stone", 2}});
  GameObject* o = pool->Take("Stone");
  pool->Return(o);
  pool->Return(o);
  EXPECT_EQ(pool->InStock("Stone"), 2);
  GameObject* a = pool->Take("Stone");
  GameObject* b = pool->Take("Stone");
  EXPECT_NE(a, b);
  EXPECT_EQ(pool->Take("Stone"), nullptr);
}

TEST_F(ObjectPoolTest, EmptyStockGivesNothingToAnOnlyPooledTake) {
  Fill({{"Stone", 1}, {"Gear", 0}});
  ASSERT_NE(pool->Take("Stone"), nullptr);
  EXPECT_EQ(pool->Take("Stone"), nullptr);
  EXPECT_EQ(pool->Take("Gear"), nullptr);
  EXPECT_EQ(pool->Take("NoSuchType"), nullptr);
  EXPECT_EQ(pool->Owned("Stone"), 1) << "an only-pooled take never makes an object";
}

TEST_F(ObjectPoolTest, TakeThatMayMakeAnObjectHandsOutANewOneFromThePoolsPlace) {
  Fill({{"Stone", 1}});
  GameObject* first = pool->Take("Stone");
  GameObject* made2 = pool->TakeOrMake("Stone");
  ASSERT_NE(made2, nullptr);
  EXPECT_NE(made2, first);
  EXPECT_EQ(made2->name, "Stone");
  EXPECT_TRUE(made2->activeInHierarchy());
  EXPECT_EQ(made2->GetComponent<ActivationWatch>()->positionsAtActivation.back(), kPoolPlace);
  EXPECT_EQ(pool->Owned("Stone"), 2);

  pool->Return(first);
  pool->Return(made2);
  EXPECT_EQ(pool->Take("Stone"), first);
  EXPECT_EQ(pool->Take("Stone"), made2);
}

TEST_F(ObjectPoolTest, ObjectOfAPoolTypeThatThePoolDidNotMakeJoinsTheStock) {
  Fill({{"Stone", 1}, {"Gear", 0}});
  GameObject* ownStone = made[0];
  GameObject* sceneStone = engine.CreateObject("Stone");  // e.g. placed by the scene, not by the pool
  GameObject* sceneGear = engine.CreateObject("Gear");

  pool->Return(sceneStone);  // the stock is full: the ring must grow, not overwrite
  pool->Return(sceneGear);   // a type stocked with none

  EXPECT_EQ(pool->InStock("Stone"), 2);
  EXPECT_EQ(pool->InStock("Gear"), 1);
  EXPECT_EQ(pool->Take("Stone"), ownStone);
  EXPECT_EQ(pool->Take("Stone"), sceneStone);
  EXPECT_EQ(pool->Take("Stone"), nullptr);
  EXPECT_EQ(pool->Take("Gear"), sceneGear);
}

// An object carries the mark of the stock that owns it, so a return searches nothing; a mark from another
// stock (a pool gone, whose memory a new one may take) is no claim: the object joins as a stranger would.
TEST_F(ObjectPoolTest, AnObjectOfAGonePoolJoinsTheNextPoolsStock) {
  Fill({{"Stone", 1}});
  GameObject* stone = pool->Take("Stone");
  engine.Destroy(&pool->gameObject());
  Frames(1);
  for (int round = 0; round < 3; ++round) {  // new pools, possibly where the old ones were
    SCOPED_TRACE(round);
    GameObject* holder = engine.CreateObject("ObjectPool");
    auto* next = holder->AddComponent<ObjectPool>();
    next->Fill({{"Stone", 1}}, [this](const std::string& type) { return engine.CreateObject(type, "Obstacle"); });
    next->Return(stone);  // the stock is full: the ring must grow for the stranger
    EXPECT_EQ(next->Owned("Stone"), 2);
    EXPECT_EQ(next->InStock("Stone"), 2);
    next->Take("Stone");
    EXPECT_EQ(next->Take("Stone"), stone);
    engine.Destroy(holder);
    Frames(1);
  }
}

TEST_F(ObjectPoolTest, FillingAgainWhileObjectsAreOutKeepsTheOrder) {
  Fill({{"Stone", 2}});
  GameObject* a = pool->Take("Stone");
  pool->Return(a);  // the stock now reads: second, a
  Fill({{"Stone", 1}});
  GameObject* c = made.back();

  EXPECT_EQ(pool->Take("Stone"), made[1]);
  EXPECT_EQ(pool->Take("Stone"), a);
  EXPECT_EQ(pool->Take("Stone"), c);
  EXPECT_EQ(pool->Take("Stone"), nullptr);
}

TEST_F(ObjectPoolTest, DestroyedObjectIsNotTakenBack) {
  Fill({{"Stone", 1}});
  GameObject* o = pool->Take("Stone");
  engine.Destroy(o);
  pool->Return(o);
  EXPECT_EQ(pool->InStock("Stone"), 0);
}

TEST_F(ObjectPoolTest, EveryOwnedObjectIsListedOnce) {
  Fill({{"Stone", 2}, {"Diamond", 1}});
  std::vector<std::string> seen;
  pool->ForEachOwned([&](const std::string& type, GameObject* o) {
    EXPECT_EQ(o->name, type);
    seen.push_back(type);
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"Stone", "Stone", "Diamond"}));
}

// A stock far larger than a scene may hold (1000 a type) fills in one pass: the stock grows by doubling
// and a new object is never searched for among those made before it. Filled one slot larger at a time
// and searched, 50,000 took about 8 s; in one pass, about 0.05 s.
TEST_F(ObjectPoolTest, ALargeStockFillsInTimeInProportionToItsSize) {
  const auto start = std::chrono::steady_clock::now();
  pool->Fill({{"Stone", 50000}}, [this](const std::string& type) {  // bare objects: the fill is measured
    made.push_back(engine.CreateObject(type, "Obstacle"));
    return made.back();
  });
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(pool->InStock("Stone"), 50000);
  EXPECT_EQ(pool->Owned("Stone"), 50000);
  EXPECT_LT(seconds, 3.0) << "a fill that searches or copies its stock per object takes seconds";
  // The order survives the growth: the first made is the first handed out, then the next.
  EXPECT_EQ(pool->Take("Stone"), made[0]);
  EXPECT_EQ(pool->Take("Stone"), made[1]);
}

// A take and a return cost the same however many objects wait in stock: leaving the pool's place and
// being marked as the pool's own need no search of the stock. Searched, 100,000 of each over a stock of
// 100,000 took several seconds; now a few milliseconds.
TEST_F(ObjectPoolTest, TakesAndReturnsDoNotSearchTheStock) {
  constexpr int kEach = 50000;
  pool->Fill({{"Stone", kEach}, {"Diamond", kEach}}, [this](const std::string& type) {
    made.push_back(engine.CreateObject(type, "Obstacle"));
    return made.back();
  });
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 2 * kEach; ++i) {
    GameObject* o = pool->Take(i % 2 ? "Diamond" : "Stone");
    ASSERT_NE(o, nullptr);
    pool->Return(o);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_LT(seconds, 2.0) << "a take or a return that searches the stock";
  // Every object went round once, in order: the first made is first again.
  EXPECT_EQ(pool->Take("Stone"), made[0]);
  EXPECT_EQ(pool->InStock("Stone"), kEach - 1);
  EXPECT_EQ(pool->Owned("Stone"), kEach);
  EXPECT_EQ(pool->gameObject().children().size(), static_cast<std::size_t>(2 * kEach - 1));
}

TEST_F(ObjectPoolTest, AStockThatGrewKeepsItsOrder) {
  Fill({{"Stone", 1000}});
  EXPECT_EQ(pool->Take("Stone"), made[0]);
  pool->Return(made[0]);  // to the back, behind the 999 still in stock
  for (int i = 1; i < 1000; ++i) ASSERT_EQ(pool->Take("Stone"), made[i]) << i;
  EXPECT_EQ(pool->Take("Stone"), made[0]);
  EXPECT_EQ(pool->Take("Stone"), nullptr);
}

}  // namespace
}  // namespace Pellmora::Testing
