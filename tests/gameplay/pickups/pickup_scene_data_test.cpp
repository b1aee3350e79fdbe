// The game's scene file with one fault in the pickups' or the scenery's data is refused whole, with a
// message naming the field and what is wrong with it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/run/game_scene.h"

namespace Pellmora::Testing {
namespace {

// One row drives one pass of the fault test: the text in find is swapped for replace, and the load
// must then fail with message. The field what only labels a failing row.
struct Fault {
  const char* what;
  const char* find;  // unique in the game's scene file
  const char* replace;
  // Matched as a substring, so a row may give just the telling part, as the "SuctionArea" row
  // does.
  const char* message;  // the error after the file's name
};

// The find strings must match the scene file character for character, spacing included, so a value
// retuned there has to be changed here too. Two rows may share a find string, as the StepDash rows
// do, because each edit starts from a fresh copy of the text.
const Fault kFaults[] = {
    {"slow motion that does not slow", R"("SlowPowerController": { "Duration": 3, "slowIndex": 0.5 })",
     R"("SlowPowerController": { "Duration": 3, "slowIndex": 1 })",
     "templates.SlowPower.behaviours.SlowPowerController.slowIndex: must lie strictly between 0 and 1"},
    {"a timed power-up without a duration", R"("GlassesPower": { "Duration": 6 })", R"("GlassesPower": {})",
     "templates.GlassesPower.behaviours.GlassesPower.Duration"},
    {"a negative duration", R"("MagnetPowerController": { "Duration": 8 })",
     R"("MagnetPowerController": { "Duration": -1 })",
     "templates.MagnetPower.behaviours.MagnetPowerController.Duration: must not be negative"},
    {"a multiplier the cube already has", R"("MultiCoinPowerController": { "Duration": 10, "MultiCoin": 2 })",
     R"("MultiCoinPowerController": { "Duration": 10, "MultiCoin": 1 })",
     "templates.CoinPower.behaviours.MultiCoinPowerController.MultiCoin: must be at least 2"},
    {"a super dash without steps", R"("SuperPowerController": { "StepDash": 8 })",
     R"("SuperPowerController": { "StepDash": 0 })",
     "templates.SuperPower.behaviours.SuperPowerController.StepDash: must give at least one step"},
    {"a running power-up riding out of range", R"("SuperPowerController": { "StepDash": 8 })",
     R"("SuperPowerController": { "StepDash": 8, "posItem": [-6.5, 0] })",
     "templates.SuperPower.behaviours.SuperPowerController.posItem: x must not be below -6"},
    {"a field the glasses do not have", R"("GlassesPower": { "Duration": 6 })",
     R"("GlassesPower": { "Duration": 6, "posItem": [0, 1] })",
     "templates.GlassesPower.behaviours.GlassesPower.posItem: unknown field"},
    {"no suction area in stock", R"("SuctionArea": 2,)", R"("SuctionArea": 0,)", "SuctionArea"},
    {"a strip faster than the camera", R"("ScrollingBGController": { "paralaxSpeed": 0.5 })",
     R"("ScrollingBGController": { "paralaxSpeed": 1.5 })",
     "ScrollingBGController.paralaxSpeed: must lie in"},
};

// A file that cannot be opened yields an empty string, which the caller has to check.
std::string GameSceneText() {
  std::ifstream in(kDefaultScenePath);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(PickupSceneDataTest, TheGameSceneLoads) {
  SceneLoad load = LoadGameScene();
  EXPECT_TRUE(load.scene) << load.error;
}

// A failed ASSERT ends the whole test and leaves the later rows untried, while a failed EXPECT
// lets the loop go on.
TEST(PickupSceneDataTest, EachFaultIsRefusedWithTheFieldNamed) {
  const std::string original = GameSceneText();
  ASSERT_FALSE(original.empty());
  const BehaviourRegistry registry = GameRegistry();
  for (const Fault& f : kFaults) {
    SCOPED_TRACE(f.what);
    std::string text = original;
    const std::size_t at = text.find(f.find);
    // Must come before the replace, which throws std::out_of_range when given npos.
    ASSERT_NE(at, std::string::npos) << "the scene has no " << f.find;
    // A second match would mean the edit might land in a different place from the one the row is
    // about.
    ASSERT_EQ(text.find(f.find, at + 1), std::string::npos) << f.find << " is not unique";
    text.replace(at, std::string(f.find).size(), f.replace);
    SceneLoad load = ParseSceneText(text, "game.scene", registry);
    EXPECT_FALSE(load.scene);
    EXPECT_NE(load.error.find(f.message), std::string::npos) << load.error;
    // With a start position of 0, rfind can match only at index 0, so this checks that the error
    // begins with the name passed to the parser.
    EXPECT_EQ(load.error.rfind("game.scene: ", 0), 0u) << load.error;
  }
}

}  // namespace
}  // namespace Pellmora::Testing
