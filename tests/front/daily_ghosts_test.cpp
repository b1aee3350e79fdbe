// Which run a daily run's ghost comes from: the board's best of the day's course when a client has
// fetched one, else the player's own, and never a run of another course.
#include "app/front/ghost/daily_ghosts.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "app/run/calendar.h"
#include "app/run/game_scene.h"
#include "tests/support/temp_folder.h"

namespace Pellmora {
namespace {

// The day's course of `date` in the boss mode, recorded headless, tapping every `every` frames.
std::string Recorded(const Testing::TempFolder& dir, const char* date, int every) {
  const std::string file = (dir.path() / (std::string(date) + "-" + std::to_string(every) + ".replay")).string();
  const std::string cmd = std::string("'") + PELLMORA_BINARY + "' --headless --daily " + date +
                          " --mode 2 --frames 300 --tap-every " + std::to_string(every) + " --record '" + file + "' > /dev/null";
  const int status = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DailyGhosts, TheBoardsBestOfTheCourseComesFirstThenThePlayersOwn) {
  const SceneLoad load = LoadGameScene();
  ASSERT_TRUE(load.scene) << load.error;
  ReadError error;
  const std::optional<uint64_t> checksum = FileChecksum(PELLMORA_SCENE_FILE, error);
  ASSERT_TRUE(checksum) << error.Message();
  Testing::TempFolder dir("daily-ghosts");
  const uint64_t today = DailySeed(*ParseDate("2027-01-02")), yesterday = DailySeed(*ParseDate("2027-01-01"));
  const std::string own = Recorded(dir, "2027-01-02", 9), board = Recorded(dir, "2027-01-02", 5),
                    otherDay = Recorded(dir, "2027-01-01", 9);

  DailyGhosts ghosts(*load.scene, *checksum);
  auto traced = [&](const std::string& bytes) {
    std::string why;
    std::optional<GhostPath> p = TraceGhost(*load.scene, *checksum, bytes, why);
    EXPECT_TRUE(p) << why;
    return p ? p->steps.size() : 0;
  };
  auto prepared = [&] {
    ghosts.Prepare(2, today);
    const GhostPath* p = ghosts.Path(2, today);
    return p ? p->steps.size() : 0;
  };
  ASSERT_NE(traced(own), traced(board)) << "two runs that part ways";

  EXPECT_EQ(prepared(), 0u) << "no run yet";
  ghosts.KeepOwnBest(2, otherDay);
  EXPECT_EQ(ghosts.OwnBest(2, today), nullptr) << "another day's course";
  EXPECT_EQ(prepared(), 0u);
  ghosts.KeepOwnBest(2, own);
  EXPECT_EQ(prepared(), traced(own));
  EXPECT_EQ(ghosts.Path(1, today), nullptr) << "another mode";
  EXPECT_EQ(ghosts.Path(2, yesterday), nullptr) << "another course";
  ghosts.SetBoardBest(2, yesterday, board);
  EXPECT_EQ(prepared(), traced(own)) << "a board's best of another day";
  ghosts.SetBoardBest(2, today, board);
  EXPECT_EQ(prepared(), traced(board));
  ghosts.SetBoardBest(2, today, "");
  EXPECT_EQ(prepared(), traced(own)) << "the board's run forgotten";
  EXPECT_TRUE(ghosts.Why().empty());

  // Kept in the folder when written, and read back by the next start.
  DailyGhosts writer(*load.scene, *checksum);
  writer.Load(dir.path());
  writer.KeepOwnBest(2, own);
  ASSERT_TRUE(writer.WriteKept());
  DailyGhosts reader(*load.scene, *checksum);
  reader.Load(dir.path());
  ASSERT_NE(reader.OwnBest(2, today), nullptr);
  EXPECT_EQ(*reader.OwnBest(2, today), own);
}

}  // namespace
}  // namespace Pellmora
