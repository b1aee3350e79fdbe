// The character store: the index always names a character (1 .. N) and a change of it is announced once.
#include "platform/services/character_store.h"

#include <gtest/gtest.h>

#include <vector>

namespace Pellmora {
namespace {

// Runs the character store through picks and roster changes and checks two results: the current
// index and how often the change event fired. The fixture subscribes a counter to the store's
// event, and each test clears that counter after its setup steps so that only the step under test
// is counted. Rosters are numbered from 1 like the store's index, so with three characters the
// last is "Character3" with a red value of 0.1 * 3.
std::vector<Character> Roster(int n) {
  std::vector<Character> list;
  for (int i = 1; i <= n; ++i)
    list.push_back({"Character" + std::to_string(i), Color{0.1f * static_cast<float>(i), 1, 1, 1}, "cube"});
  return list;
}

struct ChangeCounter {
  int changes = 0;
  void OnChanged() { ++changes; }
};

class CharacterStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Reset before subscribing, so that nothing this reset may announce reaches the counter.
    store.ResetAll();
    store.CharacterChanged.Subscribe<&ChangeCounter::OnChanged>(&counter);
  }
  void TearDown() override { store.ResetAll(); }
  CharacterStore store;
  ChangeCounter counter;
};

struct PickCase {
  const char* name;
  int characters;
  int from;  // picked first, before counting
  // May lie outside 1 .. characters: with three characters, 99 must end at 3 and -5 at 1.
  int pick;
  int expected;
  bool announced;
};

class PickTest : public CharacterStoreTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickTest, KeepsTheIndexWithinTheRosterAndAnnouncesOnlyAChange) {
  const PickCase& c = GetParam();
  store.SetCharacters(Roster(c.characters));
  store.Pick(c.from);
  // The roster and the starting pick may have announced changes of their own; without this they
  // would count against the pick below.
  counter.changes = 0;

  store.Pick(c.pick);

  EXPECT_EQ(store.CurrentIndex(), c.expected);
  EXPECT_EQ(counter.changes, c.announced ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickTest,
    ::testing::Values(PickCase{"AnotherCharacter", 3, 1, 2, 2, true},
                      PickCase{"TheLastCharacter", 3, 1, 3, 3, true},
                      PickCase{"TheSameCharacter", 3, 2, 2, 2, false},
                      PickCase{"ZeroClampsToTheFirst", 3, 2, 0, 1, true},
                      PickCase{"NegativeClampsToTheFirst", 3, 3, -5, 1, true},
                      PickCase{"PastTheEndClampsToTheLast", 3, 1, 99, 3, true},
                      PickCase{"PastTheEndWhileOnTheLastIsNoChange", 3, 3, 4, 3, false},
                      PickCase{"ZeroWhileOnTheFirstIsNoChange", 3, 1, 0, 1, false},
                      PickCase{"OnlyOneCharacter", 1, 1, 2, 1, false},
                      PickCase{"NoCharactersYetKeepsOne", 0, 1, 3, 1, false}),
    [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterStoreTest, ShorterRosterPullsTheIndexBackAndAnnouncesIt) {
  store.SetCharacters(Roster(4));
  store.Pick(4);
  counter.changes = 0;

  // Index 4 no longer fits two characters, so it drops to 2 with one announcement, though nobody
  // picked.
  store.SetCharacters(Roster(2));
  EXPECT_EQ(store.CurrentIndex(), 2);
  EXPECT_EQ(counter.changes, 1);

  store.SetCharacters(Roster(5));  // the index still fits: nothing changes
  EXPECT_EQ(store.CurrentIndex(), 2);
  EXPECT_EQ(counter.changes, 1);
}

TEST_F(CharacterStoreTest, EachCharacterKeepsItsTrailColour) {
  store.SetCharacters(Roster(3));
  // Stops the test here on a wrong size, before the list is indexed below.
  ASSERT_EQ(store.Characters().size(), 3u);
  store.Pick(3);
  // The index counts from 1 and the list from 0: pick 3 reads element 2.
  const Character& current = store.Characters()[static_cast<std::size_t>(store.CurrentIndex() - 1)];
  EXPECT_EQ(current.name, "Character3");
  EXPECT_FLOAT_EQ(current.trailColor.r, 0.3f);
}

}  // namespace
}  // namespace Pellmora
