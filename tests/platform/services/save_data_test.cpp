#include "platform/services/save_data.h"
#include "platform/services/save_text.h"

#include <sys/stat.h>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/coin_wallet.h"
#include "tests/platform/services/signed_save.h"

namespace Pellmora {

// Readable names in failure messages (found by argument lookup, so outside the unnamed namespace).
static void PrintTo(SaveSource source, std::ostream* os) {
  *os << (source == SaveSource::Main ? "Main" : source == SaveSource::Backup ? "Backup" : "Defaults");
}

namespace {

namespace fs = std::filesystem;

using Testing::Signed;

std::string Body(const std::string& coins, const std::string& best = "7", const std::string& character = "2",
                 const std::string& muted = "1", const std::string& version = "1") {
  return "pellmora-save " + version + "\ncoins=" + coins + "\nbest=" + best + "\ncharacter=" + character +
         "\nmuted=" + muted + "\n";
}

// Format 2: a best score per mode.
std::string Body2(const std::string& coins, const std::string& best0 = "7", const std::string& best1 = "12",
                  const std::string& best2 = "55") {
  return "pellmora-save 2\ncoins=" + coins + "\nbest0=" + best0 + "\nbest1=" + best1 + "\nbest2=" + best2 +
         "\ncharacter=2\nmuted=1\n";
}

// The files below are of format 1, one best for all modes, as the build before per-mode bests wrote them.
const std::string kGood = Signed(Body("40"));                        // coins 40, best 7
const std::string kOlder = Signed(Body("25", "5", "3", "0"));        // coins 25, best 5
// A format we do not read yet.
const std::string kNewer =
    Signed("pellmora-save 6\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=2\nmuted=1\nlater=1\n");

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class SaveStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "pellmora-save-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root = pattern;
    folder = root / "saves" / "progress";  // not there yet: the first save makes it
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  fs::path MainFile() const { return folder / "progress.sav"; }
  fs::path BackupFile() const { return folder / "progress.sav.bak"; }

  static void Put(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static std::string Get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<fs::path> SetAsideFiles() const {
    std::vector<fs::path> found;
    if (!fs::exists(folder)) return found;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().find(".bad-") != std::string::npos) found.push_back(entry.path());
    }
    return found;
  }
  void RemoveSetAsideFiles() const {
    for (const auto& path : SetAsideFiles()) fs::remove(path);
  }

  // A load with standard error caught, for checking its messages.
  LoadResult LoadQuietly(std::string& messages) const {
    ::testing::internal::CaptureStderr();
    LoadResult result = SaveStore(folder).Load();
    messages = ::testing::internal::GetCapturedStderr();
    return result;
  }

  fs::path root;
  fs::path folder;
};

struct FaultCase {
  const char* name;
  std::optional<std::string> main;
  std::optional<std::string> backup;
  SaveSource source;
  int64_t coins;
  std::array<int64_t, 3> bestScores;
  int setAside;
};

std::vector<FaultCase> FaultCases() {
  std::string badChecksum = kGood;
  badChecksum.replace(badChecksum.find("coins=40"), 8, "coins=90");
  std::string upperHex = kGood;
  for (size_t i = upperHex.find("checksum=") + 9; i < upperHex.size(); ++i) {
    upperHex[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upperHex[i])));
  }
  return {
      {"Missing", std::nullopt, std::nullopt, SaveSource::Defaults, 0, {0}, 0},
      {"Good", kGood, std::nullopt, SaveSource::Main, 40, {7}, 0},
      {"Empty", "", std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"Truncated", kGood.substr(0, kGood.size() / 2), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"LastNewlineCutOff", kGood.substr(0, kGood.size() - 1), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"BadChecksum", badChecksum, std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"UppercaseChecksum", upperHex, std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"NewerVersion", kNewer, std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"VersionZero", Signed(Body("40", "7", "2", "1", "0")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"Garbage", std::string("\x00\xff\x13 garbage\n\n==\n", 16), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"TooLarge", std::string(100000, 'x'), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"NegativeCoins", Signed(Body("-3")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"NegativeBest", Signed(Body("40", "-1")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"CharacterZero", Signed(Body("40", "7", "0")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"CoinsOverflow", Signed(Body("9223372036854775808")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"CoinsNotANumber", Signed(Body("4O")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"MutedNotABool", Signed(Body("40", "7", "2", "yes")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"MissingEntry", Signed("pellmora-save 1\ncoins=40\nbest=7\ncharacter=2\n"), std::nullopt,
       SaveSource::Defaults, 0, {0}, 1},
      {"DuplicateEntry", Signed(Body("40") + "coins=99\n"), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"UnknownEntry", Signed(Body("40") + "gems=5\n"), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"BadMainGoodBackup", badChecksum, kOlder, SaveSource::Backup, 25, {5}, 1},
      {"NewerMainGoodBackup", kNewer, kOlder, SaveSource::Backup, 25, {5}, 1},
      {"MissingMainGoodBackup", std::nullopt, kOlder, SaveSource::Backup, 25, {5}, 0},
      {"GoodMainBadBackup", kGood, std::string("junk"), SaveSource::Main, 40, {7}, 0},
      {"BothBad", kGood.substr(0, 20), badChecksum, SaveSource::Defaults, 0, {0}, 2},
      // Format 2: each mode's best; the old single entry, a missing mode or a bad value refuse the file.
      {"GoodFormat2", Signed(Body2("40")), std::nullopt, SaveSource::Main, 40, {7, 12, 55}, 0},
      {"Format2WithTheOldBest", Signed(Body("40", "7", "2", "1", "2")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"Format2MissingMode2", Signed(Body2("40").replace(Body2("40").find("best2=55\n"), 9, "")), std::nullopt,
       SaveSource::Defaults, 0, {0}, 1},
      {"Format2NegativeBest", Signed(Body2("40", "7", "12", "-5")), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"Format1WithAModesBest", Signed(Body("40") + "best1=3\n"), std::nullopt, SaveSource::Defaults, 0, {0}, 1},
      {"Format2MainFormat1Backup", Signed(Body2("41", "8", "0", "2")), kOlder, SaveSource::Main, 41, {8, 0, 2}, 0},
  };
}

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class SaveFaultTest : public SaveStoreTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SaveFaultTest, LoadsWhatSurvivesAndSetsTheRestAside) {
  const FaultCase& c = GetParam();
  if (c.main) Put(MainFile(), *c.main);
  if (c.backup) Put(BackupFile(), *c.backup);

  std::string messages;
  LoadResult result = LoadQuietly(messages);
  EXPECT_EQ(result.source, c.source);
  EXPECT_EQ(result.data.coins, c.coins);
  EXPECT_EQ(result.data.bestScores, c.bestScores);
  EXPECT_EQ(result.filesSetAside, c.setAside);

  // One line per file set aside, naming the file and, for the main file, what it holds.
  std::vector<std::string> lines = Lines(messages);
  ASSERT_EQ(lines.size(), static_cast<size_t>(c.setAside)) << messages;
  for (const std::string& line : lines) EXPECT_NE(line.find(folder.string()), std::string::npos) << line;
  if (c.setAside > 0 && c.main) {
    EXPECT_NE(lines[0].find("progress.sav:"), std::string::npos) << lines[0];
  }

  // Nothing is lost: each set-aside file holds one of the bad files' bytes unchanged.
  std::vector<fs::path> aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), static_cast<size_t>(c.setAside));
  for (const auto& path : aside) {
    std::string bytes = Get(path);
    EXPECT_TRUE((c.main && bytes == *c.main) || (c.backup && bytes == *c.backup)) << path;
  }

  // The bad files are out of the way: loading again is silent and gives the same values.
  LoadResult again = LoadQuietly(messages);
  EXPECT_EQ(messages, "");
  EXPECT_EQ(again.data.coins, c.coins);
  EXPECT_EQ(again.filesSetAside, 0);
}

INSTANTIATE_TEST_SUITE_P(Faults, SaveFaultTest, ::testing::ValuesIn(FaultCases()),
                         [](const ::testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

TEST_F(SaveStoreTest, EveryTruncationAndEverySingleByteChangeIsRejected) {
  std::vector<std::string> damaged;
  for (size_t length = 0; length < kGood.size(); ++length) damaged.push_back(kGood.substr(0, length));
  for (size_t i = 0; i < kGood.size(); ++i) {
    for (unsigned char flip : {0x01, 0x20, 0x80}) {
      std::string bytes = kGood;
      bytes[i] = static_cast<char>(static_cast<unsigned char>(bytes[i]) ^ flip);
      damaged.push_back(bytes);
    }
  }
  ::testing::internal::CaptureStderr();
  for (const std::string& bytes : damaged) {
    Put(MainFile(), bytes);
    LoadResult result = SaveStore(folder).Load();
    EXPECT_EQ(result.source, SaveSource::Defaults) << testing::PrintToString(bytes);
    EXPECT_EQ(result.filesSetAside, 1);
    RemoveSetAsideFiles();
  }
  EXPECT_EQ(Lines(::testing::internal::GetCapturedStderr()).size(), damaged.size());
}

TEST_F(SaveStoreTest, RoundTripKeepsEveryValue) {
  const SaveData cases[] = {
      SaveData{},
      SaveData{40, {7, 12, 55}, 2, true},
      SaveData{INT64_MAX, {INT64_MAX, 0, INT64_MAX}, INT_MAX, false},
  };
  for (const SaveData& saved : cases) {
    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(SaveStore(folder).Save(saved));
    LoadResult loaded = SaveStore(folder).Load();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(loaded.source, SaveSource::Main);
    EXPECT_EQ(loaded.data.coins, saved.coins);
    EXPECT_EQ(loaded.data.bestScores, saved.bestScores);
    EXPECT_EQ(loaded.data.characterIndex, saved.characterIndex);
    EXPECT_EQ(loaded.data.muted, saved.muted);
  }
  EXPECT_FALSE(fs::exists(folder / "progress.sav.tmp"));
}

// A file written by the build before per-mode bests (tests/data/saves/format1.sav, format 1) keeps its
// coins, character and mute, and its one best becomes the endless course's. The next save writes the
// current format and keeps the old file, unchanged, as the backup.
TEST_F(SaveStoreTest, ASaveOfFormat1LoadsWithItsBestAsMode0sAndIsKeptAsTheBackup) {
  const std::string old = Get(PELLMORA_SOURCE_DIR "/tests/data/saves/format1.sav");
  ASSERT_EQ(old.rfind("pellmora-save 1\n", 0), 0u) << "the fixture is a format 1 file";
  Put(MainFile(), old);
  std::string messages;
  LoadResult loaded = LoadQuietly(messages);
  EXPECT_EQ(messages, "");
  ASSERT_EQ(loaded.source, SaveSource::Main);
  EXPECT_EQ(loaded.data.coins, 1234);
  EXPECT_EQ(loaded.data.bestScores, (std::array<int64_t, 3>{87, 0, 0}));
  EXPECT_EQ(loaded.data.characterIndex, 3);
  EXPECT_FALSE(loaded.data.muted);

  SaveData next = loaded.data;
  next.bestScores[2] = 140;
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(SaveStore(folder).Save(next));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Get(BackupFile()), old);
  EXPECT_EQ(Get(MainFile()).rfind("pellmora-save " + std::to_string(SaveStore::kFormatVersion) + "\n", 0), 0u);
  LoadResult again = LoadQuietly(messages);
  EXPECT_EQ(again.data.coins, 1234);
  EXPECT_EQ(again.data.bestScores, (std::array<int64_t, 3>{87, 0, 140}));
  EXPECT_EQ(again.data.characterIndex, 3);
}

// Before format 3 every character was free: the one chosen then stays unlocked.
TEST_F(SaveStoreTest, AnEarlierFormatLoadsWithItsChosenCharacterUnlocked) {
  struct Case {
    std::string text;
    uint32_t unlocked;
  };
  const std::string format2 = "pellmora-save 2\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=3\nmuted=1\n";
  for (const Case& c : {Case{Signed(Body("40", "7", "1", "0")), 1u}, Case{Signed(Body("40", "7", "2", "0")), 3u},
                        Case{Signed(Body("40", "7", "40", "0")), 1u}, Case{Signed(format2), 5u}}) {
    fs::create_directories(folder);
    std::ofstream(folder / "progress.sav", std::ios::binary) << c.text;
    LoadResult loaded = SaveStore(folder).Load();
    EXPECT_EQ(loaded.source, SaveSource::Main) << c.text;
    EXPECT_EQ(loaded.data.unlocked, c.unlocked) << c.text;
    EXPECT_EQ(loaded.data.scoredModes, 0u) << c.text;
    EXPECT_EQ(loaded.data.musicVolume, SaveData{}.musicVolume) << c.text;
    EXPECT_EQ(loaded.data.effectsVolume, SaveData{}.effectsVolume) << c.text;
  }
}

// A file the build before vibration and reduced motion wrote (tests/data/saves/format3.sav) loads whole,
// vibration on and motion full; each setting then round-trips, and a format 4 file without one or with
// another value is refused.
TEST_F(SaveStoreTest, AFormatThreeFileLoadsWithVibrationOnAndFullMotionAndFormatFourKeepsTheSettings) {
  const std::string old = Get(PELLMORA_SOURCE_DIR "/tests/data/saves/format3.sav");
  ASSERT_EQ(old.rfind("pellmora-save 3\n", 0), 0u) << "the fixture is a format 3 file";
  Put(MainFile(), old);
  std::string messages;
  LoadResult loaded = LoadQuietly(messages);
  EXPECT_EQ(messages, "");
  ASSERT_EQ(loaded.source, SaveSource::Main);
  EXPECT_EQ(loaded.data.coins, 25);
  EXPECT_EQ(loaded.data.bestScores, (std::array<int64_t, 3>{4, 9, 0}));
  EXPECT_TRUE(loaded.data.muted);
  EXPECT_EQ(loaded.data.unlocked, 3u);
  EXPECT_EQ(loaded.data.scoredModes, 1u);
  EXPECT_EQ(loaded.data.musicVolume, 40);
  EXPECT_EQ(loaded.data.effectsVolume, 70);
  EXPECT_TRUE(loaded.data.vibrate);
  EXPECT_FALSE(loaded.data.reducedMotion);

  SaveData changed = loaded.data;
  changed.vibrate = false;
  changed.reducedMotion = true;
  ASSERT_TRUE(SaveStore(folder).Save(changed));
  EXPECT_EQ(Get(BackupFile()), old);
  const SaveData back = SaveStore(folder).Load().data;
  EXPECT_FALSE(back.vibrate);
  EXPECT_TRUE(back.reducedMotion);

  const std::string v4 = "pellmora-save 4\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=2\nmuted=0\n"
                         "unlocked=3\nscored=0\nmusic=70\neffects=100\n";
  const std::string days = "daily=0\ndaily0=0\ndaily1=0\ndaily2=0\ngift10=0\ngift25=0\n";
  for (const std::string& bad :
       {v4 + "calm=0\n" + days, v4 + "vibrate=2\ncalm=0\n" + days, v4 + "vibrate=1\nvibrate=0\ncalm=0\n" + days,
        v4 + "vibrate=1\n" + days, v4 + "vibrate=1\ncalm=2\n" + days, v4 + "vibrate=1\ncalm=1\ncalm=0\n" + days}) {
    SaveData out;
    EXPECT_TRUE(DecodeSave(Signed(bad), out)) << bad;
  }
  SaveData out;
  ASSERT_FALSE(DecodeSave(Signed(v4 + "vibrate=0\ncalm=1\n" + days), out));
  EXPECT_FALSE(out.vibrate);
  EXPECT_TRUE(out.reducedMotion);
}

TEST_F(SaveStoreTest, FormatThreeKeepsUnlocksHintsAndVolumesAndRefusesThemMissingOrOutOfRange) {
  SaveData saved;
  saved.coins = 40;
  saved.characterIndex = 3;
  saved.unlocked = 5;
  saved.scoredModes = 6;
  saved.musicVolume = 0;
  saved.effectsVolume = 35;
  ASSERT_TRUE(SaveStore(folder).Save(saved));
  LoadResult loaded = SaveStore(folder).Load();
  EXPECT_EQ(loaded.source, SaveSource::Main);
  EXPECT_EQ(loaded.data.unlocked, 5u);
  EXPECT_EQ(loaded.data.scoredModes, 6u);
  EXPECT_EQ(loaded.data.musicVolume, 0);
  EXPECT_EQ(loaded.data.effectsVolume, 35);

  const std::string v3 = "pellmora-save 3\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=2\nmuted=0\n";
  struct Bad {
    const char* what;
    std::string text;
  };
  for (const Bad& b : {Bad{"no volumes", v3 + "unlocked=3\nscored=0\n"},
                       Bad{"music 101", v3 + "unlocked=3\nscored=0\nmusic=101\neffects=100\n"},
                       Bad{"effects -1", v3 + "unlocked=3\nscored=0\nmusic=70\neffects=-1\n"},
                       Bad{"unlocked negative", v3 + "unlocked=-1\nscored=0\nmusic=70\neffects=100\n"},
                       Bad{"format 2 with a later entry", Body2("40") + "unlocked=3\n"}}) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "progress.sav", std::ios::binary) << Signed(b.text);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SaveStore(folder).Load().source, SaveSource::Defaults) << b.what;
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << b.what;
  }
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "progress.sav", std::ios::binary) << Signed(v3 + "unlocked=3\nscored=0\nmusic=70\neffects=100\n");
  EXPECT_EQ(SaveStore(folder).Load().source, SaveSource::Main);
}

// The text a save writes is the format as it stands, line for line: a change here would leave files of
// earlier builds unread or make a newer build's unreadable to this one.
TEST(SaveText, WritesFormatFiveLineForLine) {
  SaveData data{40, {7, 12, 55}, 3, true, 5, 6, 0, 35, false, true, 20820, {12, 0, 31}, {20820, 20819}};
  data.playerName = "ALICE";
  data.installKey = std::string(32, 'c');
  data.server = "http://127.0.0.1:8080";
  data.pendingRuns[1] = "UE1S";
  data.ghosts = false;
  EXPECT_EQ(EncodeSave(data), Signed("pellmora-save 5\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=3\nmuted=1\n"
                                     "unlocked=5\nscored=6\nmusic=0\neffects=35\nvibrate=0\ncalm=1\n"
                                     "daily=20820\ndaily0=12\ndaily1=0\ndaily2=31\ngift10=20820\ngift25=20819\n"
                                     "name=ALICE\nkey=" + std::string(32, 'c') + "\nserver=http://127.0.0.1:8080\n"
                                     "pending0=\npending1=UE1S\npending2=\nghosts=0\n"));
  SaveData back;
  ASSERT_FALSE(DecodeSave(EncodeSave(data), back));
  EXPECT_EQ(EncodeSave(back), EncodeSave(data));
}

// A save of format 3 loads with no daily best and both gifts due; in format 4 the days and the daily
// bests are refused missing or negative.
TEST_F(SaveStoreTest, FormatFourAddsTheDailyBestsAndTheGiftDays) {
  const std::string v3 = "pellmora-save 3\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=2\nmuted=0\n"
                         "unlocked=3\nscored=0\nmusic=70\neffects=100\n";
  fs::create_directories(folder);
  std::ofstream(folder / "progress.sav", std::ios::binary) << Signed(v3);
  LoadResult loaded = SaveStore(folder).Load();
  ASSERT_EQ(loaded.source, SaveSource::Main);
  EXPECT_EQ(loaded.data.coins, 40);
  EXPECT_EQ(loaded.data.dailyDay, 0);
  EXPECT_EQ(loaded.data.dailyBest, (std::array<int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(loaded.data.giftDays, (std::array<int64_t, 2>{0, 0}));

  const std::string v4 = "pellmora-save 4" + v3.substr(v3.find('\n')) + "vibrate=1\ncalm=0\n";
  const std::string days = "daily=20820\ndaily0=1\ndaily1=2\ndaily2=3\n";
  struct Bad {
    const char* what;
    std::string text;
  };
  for (const Bad& b : {Bad{"format 4 without its entries", v4}, Bad{"no gift days", v4 + days},
                       Bad{"a negative daily best", v4 + "daily=20820\ndaily0=-1\ndaily1=2\ndaily2=3\ngift10=0\ngift25=0\n"},
                       Bad{"a negative gift day", v4 + days + "gift10=-4\ngift25=0\n"},
                       Bad{"format 3 with a daily entry", v3 + "daily=20820\n"}}) {
    fs::remove_all(folder);
    fs::create_directories(folder);
    std::ofstream(folder / "progress.sav", std::ios::binary) << Signed(b.text);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(SaveStore(folder).Load().source, SaveSource::Defaults) << b.what;
    EXPECT_NE(::testing::internal::GetCapturedStderr(), "") << b.what;
  }
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "progress.sav", std::ios::binary) << Signed(v4 + days + "gift10=20819\ngift25=0\n");
  loaded = SaveStore(folder).Load();
  ASSERT_EQ(loaded.source, SaveSource::Main);
  EXPECT_EQ(loaded.data.dailyDay, 20820);
  EXPECT_EQ(loaded.data.dailyBest, (std::array<int64_t, 3>{1, 2, 3}));
  EXPECT_EQ(loaded.data.giftDays, (std::array<int64_t, 2>{20819, 0}));
}

// A save of format 4 (fuzz/corpus/save/format4.sav) loads with ghosts on; in format 5 the ghosts' entry
// is refused missing, twice or not a flag, and kept as it was saved.
TEST_F(SaveStoreTest, FormatFiveAddsTheGhostsSetting) {
  const std::string v4 = Get(PELLMORA_SOURCE_DIR "/fuzz/corpus/save/format4.sav");
  ASSERT_EQ(v4.rfind("pellmora-save 4\n", 0), 0u) << "the fixture is a format 4 file";
  SaveData out;
  ASSERT_FALSE(DecodeSave(v4, out));
  EXPECT_TRUE(out.ghosts);
  EXPECT_EQ(out.coins, 40);

  const std::string v5 = Get(PELLMORA_SOURCE_DIR "/fuzz/corpus/save/format5.sav");
  ASSERT_EQ(v5.rfind("pellmora-save 5\n", 0), 0u) << "the fixture is a format 5 file";
  ASSERT_FALSE(DecodeSave(v5, out));
  EXPECT_FALSE(out.ghosts);
  EXPECT_EQ(out.dailyBest, (std::array<int64_t, 3>{4, 0, 31}));

  // Format 5 but its ghosts' line.
  const std::string body = v5.substr(0, v5.find("ghosts=0\n"));
  for (const std::string& bad : {body, body + "ghosts=2\n", body + "ghosts=1\nghosts=0\n", body + "ghosts=\n"}) {
    SaveData refused;
    EXPECT_TRUE(DecodeSave(Signed(bad), refused)) << bad;
  }
  ASSERT_FALSE(DecodeSave(Signed(body + "ghosts=1\n"), out));
  EXPECT_TRUE(out.ghosts);
  SaveData saved;
  saved.ghosts = false;
  ASSERT_TRUE(SaveStore(folder).Save(saved));
  EXPECT_FALSE(SaveStore(folder).Load().data.ghosts);
}

// A refused save names what is wrong and, where one line holds the fault, that line (the first line
// being 1), as the message set aside with the file shows it.
TEST(SaveText, ARefusalNamesTheFaultAndItsLine) {
  const std::string v3 = "pellmora-save 3\ncoins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=2\nmuted=0\n";
  std::string upperHex = kGood;
  for (size_t i = upperHex.find("checksum=") + 9; i + 1 < upperHex.size(); ++i)
    upperHex[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upperHex[i])));
  struct Case {
    const char* name;
    std::string text;
    const char* path;  // empty: the fault is the whole file's
    const char* what;  // words the message holds
  };
  const Case cases[] = {
      {"empty", "", "", "empty file"},
      {"not a save", "hello\n", "", "not a save file"},
      {"newer", kNewer, "line 1", "newer version of the game (format 6"},
      {"version zero", Signed(Body("40", "7", "2", "1", "0")), "line 1", "unknown format version 0"},
      {"version not a number", Signed(Body("40", "7", "2", "1", "x")), "line 1", "unreadable format version"},
      {"last line cut", kGood.substr(0, kGood.size() - 1), "line 6", "the last line is incomplete"},
      {"no checksum", Body("40"), "", "no checksum line"},
      {"checksum in capitals", upperHex, "line 6", "malformed checksum"},
      {"damaged byte", Signed(Body("40")).replace(20, 1, "9"), "", "bad checksum"},
      {"no equals sign", Signed(Body("40") + "gems\n"), "line 6", "not key=value"},
      {"unknown entry", Signed(Body("40") + "gems=5\n"), "line 6", "unknown entry \"gems\""},
      {"twice", Signed(Body("40") + "coins=99\n"), "line 6", "entry \"coins\" appears twice (first on line 2)"},
      {"coins not a number", Signed(Body("4O")), "line 2", "entry \"coins\" has a value that is not a whole number"},
      {"muted not a flag", Signed(Body("40", "7", "2", "yes")), "line 5", "entry \"muted\" has a value that is not 0 or 1"},
      {"negative coins", Signed(Body("-3")), "line 2", "the number of coins is negative (-3)"},
      {"character zero", Signed(Body("40", "7", "0")), "line 4", "the character index is below 1 (0)"},
      {"mode 2's best negative", Signed(Body2("40", "7", "12", "-5")), "line 5", "the best score of mode 2 is negative (-5)"},
      {"music too loud", Signed(v3 + "unlocked=3\nscored=0\nmusic=101\neffects=100\n"), "line 10",
       "the music volume is not 0 to 100 (101)"},
      {"missing entry", Signed("pellmora-save 1\ncoins=40\nbest=7\ncharacter=2\n"), "", "missing entry \"muted\""},
  };
  for (const Case& c : cases) {
    SaveData out;
    out.coins = 123;
    ReadError e = DecodeSave(c.text, out);
    ASSERT_TRUE(e) << c.name;
    EXPECT_EQ(e.Path(), c.path) << c.name;
    EXPECT_NE(e.what.find(c.what), std::string::npos) << c.name << ": " << e.what;
    EXPECT_EQ(out.coins, 123) << c.name << ": a refused save sets nothing";
    if (*c.path) {
      EXPECT_EQ(e.In("save file s").Message().rfind("save file s: " + std::string(c.path) + ": ", 0), 0u)
          << c.name << ": " << e.Message();
    }
  }
}

TEST_F(SaveStoreTest, DefaultsAreThoseOfANewPlayer) {
  LoadResult result = SaveStore(folder).Load();
  EXPECT_EQ(result.data.coins, 0);
  EXPECT_EQ(result.data.bestScores, (std::array<int64_t, 3>{0, 0, 0}));
  EXPECT_EQ(result.data.characterIndex, 1);
  EXPECT_FALSE(result.data.muted);
  EXPECT_FALSE(fs::exists(folder)) << "a load writes nothing";
}

TEST_F(SaveStoreTest, ThePreviousSaveIsTheBackup) {
  SaveStore store(folder);
  ASSERT_TRUE(store.Save(SaveData{10, {1}, 1, false}));
  EXPECT_FALSE(fs::exists(BackupFile()));
  ASSERT_TRUE(store.Save(SaveData{11, {2}, 1, false}));
  ASSERT_TRUE(store.Save(SaveData{12, {3}, 1, false}));

  Put(MainFile(), "scribbled over");
  std::string messages;
  LoadResult result = LoadQuietly(messages);
  EXPECT_EQ(result.source, SaveSource::Backup);
  EXPECT_EQ(result.data.coins, 11);
  EXPECT_EQ(result.data.bestScores[0], 2);
}

// Two games open on one folder: each save keeps what the other saved since, whichever saves last, and
// each game's later saves add only what it won since its own last save.
TEST_F(SaveStoreTest, TwoGamesOnOneFolderLoseNoCoinAndNoBest) {
  ASSERT_TRUE(SaveStore(folder).Save(SaveData{40, {7, 0, 0}, 2, false, 3}));
  SaveStore a(folder);
  SaveStore b(folder);
  SaveData ours = a.Load().data;
  SaveData theirs = b.Load().data;
  auto onDisk = [&] { return SaveStore(folder).Load().data; };

  ::testing::internal::CaptureStderr();
  ours.coins += 25;  // A scores and quits
  ours.bestScores[0] = 30;
  ours.scoredModes |= 1;
  ASSERT_TRUE(a.Save(ours));
  theirs.coins += 5;  // then B, which never saw A's run, quits
  theirs.bestScores[2] = 12;
  theirs.scoredModes |= 4;
  theirs.muted = true;
  ASSERT_TRUE(b.Save(theirs));
  SaveData both = onDisk();
  EXPECT_EQ(both.coins, 70);
  EXPECT_EQ(both.bestScores, (std::array<int64_t, 3>{30, 0, 12}));
  EXPECT_EQ(both.scoredModes, 5u);
  EXPECT_TRUE(both.muted) << "the choices are those of the game that saved last";

  theirs.coins += 1;  // B plays on: its next save adds the one coin, not its 5 again
  ASSERT_TRUE(b.Save(theirs));
  EXPECT_EQ(onDisk().coins, 71);
  ours.coins -= 20;  // A, still showing 65, buys character 3 for 20
  ours.unlocked |= 4;
  ours.characterIndex = 3;
  ASSERT_TRUE(a.Save(ours));
  SaveData last = onDisk();
  EXPECT_EQ(last.coins, 51);
  EXPECT_EQ(last.bestScores, (std::array<int64_t, 3>{30, 0, 12}));
  EXPECT_EQ(last.unlocked, 7u);
  EXPECT_EQ(last.characterIndex, 3);
  EXPECT_FALSE(last.muted);
  ASSERT_TRUE(a.Save(ours));  // nothing new since: the file stays as it is
  EXPECT_EQ(onDisk().coins, 51);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  // A load starts a game's count afresh from the file.
  ours = a.Load().data;
  theirs.coins += 4;
  ASSERT_TRUE(b.Save(theirs));
  ours.coins += 2;
  ASSERT_TRUE(a.Save(ours));
  EXPECT_EQ(onDisk().coins, 57);
}

// A save file that is a link to a file elsewhere (kept in a synced folder, say) stays a link: each save
// replaces the file it leads to, and the backup is a file of its own in the data folder.
TEST_F(SaveStoreTest, ASaveThatIsALinkIsWrittenWhereItLeads) {
  const fs::path elsewhere = root / "synced" / "pellmora.sav";
  ASSERT_TRUE(SaveStore(root / "synced").Save(SaveData{40, {7}, 1, false}));
  fs::rename(root / "synced" / "progress.sav", elsewhere);
  fs::create_directories(folder);
  fs::create_symlink("../../synced/pellmora.sav", MainFile());

  SaveStore store(folder);
  ::testing::internal::CaptureStderr();
  SaveData data = store.Load().data;
  EXPECT_EQ(data.coins, 40);
  data.coins = 45;
  ASSERT_TRUE(store.Save(data));
  data.coins = 50;
  ASSERT_TRUE(store.Save(data));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  EXPECT_TRUE(fs::is_symlink(MainFile()));
  SaveData there;
  ASSERT_FALSE(DecodeSave(Get(elsewhere), there));
  EXPECT_EQ(there.coins, 50);
  EXPECT_FALSE(fs::is_symlink(BackupFile()));
  EXPECT_EQ(SaveStore(folder).Load().data.coins, 50);
  fs::remove(MainFile());
  EXPECT_EQ(SaveStore(folder).Load().data.coins, 45) << "the backup is the save before";
  for (const fs::path& f : {folder, root / "synced"})
    for (const auto& e : fs::directory_iterator(f))
      EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(SaveStoreTest, NeverOverwritesASetAsideFile) {
  Put(folder / "progress.sav.bad-1", "earlier one");
  Put(folder / "progress.sav.bad-2", "earlier two");
  std::string messages;
  for (const char* bytes : {"third", "fourth"}) {
    Put(MainFile(), bytes);
    EXPECT_EQ(LoadQuietly(messages).filesSetAside, 1);
  }
  EXPECT_NE(messages.find("progress.sav.bad-4"), std::string::npos) << messages;
  EXPECT_EQ(Get(folder / "progress.sav.bad-1"), "earlier one");
  EXPECT_EQ(Get(folder / "progress.sav.bad-2"), "earlier two");
  EXPECT_EQ(Get(folder / "progress.sav.bad-3"), "third");
  EXPECT_EQ(Get(folder / "progress.sav.bad-4"), "fourth");
  EXPECT_FALSE(fs::exists(MainFile()));
}

TEST_F(SaveStoreTest, SavingOverANewerVersionsFileKeepsThatFile) {
  Put(MainFile(), kNewer);
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(SaveStore(folder).Save(SaveData{3, {0}, 1, false}));  // no load first
  ASSERT_TRUE(SaveStore(folder).Save(SaveData{4, {0}, 1, false}));
  ASSERT_TRUE(SaveStore(folder).Save(SaveData{5, {0}, 1, false}));
  EXPECT_EQ(Lines(::testing::internal::GetCapturedStderr()).size(), 1u);

  std::vector<fs::path> aside = SetAsideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(Get(aside[0]), kNewer);
  LoadResult loaded = SaveStore(folder).Load();
  EXPECT_EQ(loaded.data.coins, 5);
}

TEST_F(SaveStoreTest, RefusesValuesOutOfRangeAndKeepsTheLastSave) {
  ASSERT_TRUE(SaveStore(folder).Save(SaveData{9, {9}, 2, false}));
  const SaveData bad[] = {{-1, {0}, 1, false}, {0, {-1}, 1, false}, {0, {0, 0, -1}, 1, false}, {0, {0}, 0, false}};
  for (const SaveData& data : bad) {
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(SaveStore(folder).Save(data));
    EXPECT_EQ(Lines(::testing::internal::GetCapturedStderr()).size(), 1u);
  }
  EXPECT_EQ(SaveStore(folder).Load().data.coins, 9);
}

// Runs `body` in a child process that is not root, as a player is: root reads a file of mode 000.
// The child's exit status: 0 when every check in it held, else the number of the first that did not.
int AsPlayer(const std::function<int()>& body) {
  pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A main file that is there but cannot be read (a folder, a FIFO, a file without read permission) is
// no save to set aside or replace: it is left alone, the game says why, and nothing is saved over it.
TEST_F(SaveStoreTest, AMainFileThatCannotBeReadIsLeftAloneAndNothingIsSaved) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* why;
  } cases[] = {
      {"folder", [](const fs::path& p) { fs::create_directories(p); }, "is a directory"},
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, "is a FIFO"},
      {"link to itself", [](const fs::path& p) { fs::create_symlink(p.filename(), p); },
       "cannot open the save file (Too many levels of symbolic links)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    fs::create_directories(folder);
    Put(BackupFile(), kOlder);
    c.make(MainFile());
    SaveStore store(folder);
    ::testing::internal::CaptureStderr();
    LoadResult loaded = store.Load();  // at once: a FIFO with no writer must not block the start
    EXPECT_FALSE(store.Save(SaveData{99, {99}, 1, false}));
    EXPECT_FALSE(store.Save(SaveData{100, {99}, 1, false}));
    std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
    ASSERT_EQ(lines.size(), 1u) << "said once, at the load";
    EXPECT_NE(lines[0].find("progress.sav: " + std::string(c.why)), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("not saved"), std::string::npos) << lines[0];
    EXPECT_NE(loaded.notSaving.find(c.why), std::string::npos);
    EXPECT_EQ(loaded.source, SaveSource::Backup) << "the values still come from the backup";
    EXPECT_EQ(loaded.data.coins, 25);
    EXPECT_EQ(loaded.filesSetAside, 0);
    EXPECT_TRUE(SetAsideFiles().empty());
    EXPECT_EQ(Get(BackupFile()), kOlder) << "the backup is not rotated either";
  }

  // A file the player may not read: the system's reason, and the file as it was.
  fs::remove_all(folder);
  Put(MainFile(), kGood);
  ASSERT_EQ(::chmod(MainFile().c_str(), 0), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
  for (fs::path p = folder; p != root.parent_path(); p = p.parent_path()) ::chmod(p.c_str(), 0777);
  int held = AsPlayer([&] {
    SaveStore store(folder);
    ::testing::internal::CaptureStderr();
    LoadResult loaded = store.Load();
    bool saved = store.Save(SaveData{1, {1}, 1, false});
    std::string said = ::testing::internal::GetCapturedStderr();
    if (said.find("Permission denied") == std::string::npos) return 1;
    if (saved || loaded.notSaving.empty() || loaded.source != SaveSource::Defaults) return 2;
    return 0;
  });
  EXPECT_EQ(held, 0);
  ::chmod(MainFile().c_str(), 0644);
  EXPECT_EQ(Get(MainFile()), kGood);
  EXPECT_TRUE(SetAsideFiles().empty());
}

// Names that earlier builds used for their temporaries, taken by something else, do not stop a save,
// and no save leaves a temporary behind; one left by a writer that died is removed.
TEST_F(SaveStoreTest, StrayTemporariesNeitherBlockASaveNorStay) {
  fs::create_directories(folder / "progress.sav.tmp");
  fs::create_directories(folder / "progress.sav.bak.tmp");
  Put(folder / "progress.sav.tmp-999999999-AbCdEf", "left by a writer that is gone");
  SaveStore store(folder);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store.Save(SaveData{1, {1}, 1, false}));
  EXPECT_TRUE(store.Save(SaveData{2, {1}, 1, false}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store.Load().data.coins, 2);
  EXPECT_EQ(SaveStore(folder).Load().data.coins, 2);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"progress.sav", "progress.sav.bak", "progress.sav.bak.tmp",
                                             "progress.sav.tmp"}))
      << "the folders are not ours to remove; nothing else is left";
}

// A backup that cannot be replaced (a folder in its place) costs the backup, never the save.
TEST_F(SaveStoreTest, ABackupThatCannotBeWrittenStillSaves) {
  fs::create_directories(BackupFile());
  SaveStore store(folder);
  ASSERT_TRUE(store.Save(SaveData{1, {1}, 1, false}));
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store.Save(SaveData{2, {5}, 1, false}));
  std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("backup not updated"), std::string::npos) << lines[0];
  EXPECT_EQ(SaveStore(folder).Load().data.bestScores[0], 5);
  for (const auto& entry : fs::directory_iterator(folder))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A total at the top of the range, signed as a good save: it loads, coins add without overflow, and the
// next save keeps the best.
TEST_F(SaveStoreTest, ATotalAtTheTopOfTheRangeSaturatesAndTheBestIsKept) {
  Put(MainFile(), Signed(Body("9223372036854775800", "12")));
  SaveStore store(folder);
  LoadResult loaded = store.Load();
  ASSERT_EQ(loaded.source, SaveSource::Main);
  CoinWallet wallet;
  wallet.SetTotal(loaded.data.coins);
  for (int i = 0; i < 5; ++i) wallet.AddCoins(3);
  EXPECT_EQ(wallet.Total(), INT64_MAX);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(store.Save(SaveData{wallet.Total(), {30}, 1, false}));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  wallet.ResetAll();
  LoadResult again = SaveStore(folder).Load();
  EXPECT_EQ(again.data.coins, INT64_MAX);
  EXPECT_EQ(again.data.bestScores[0], 30);
}

TEST_F(SaveStoreTest, AFolderThatCannotBeMadeIsReported) {
  Put(root / "a-file", "not a folder");
  SaveStore store(root / "a-file" / "progress");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(store.Save(SaveData{1, {1}, 1, false}));
  LoadResult result = store.Load();
  std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("a-file"), std::string::npos) << lines[0];
  EXPECT_EQ(result.source, SaveSource::Defaults);
}

// One run of the writer: it is killed `runFor` after it reports its first save.
struct WriterRun {
  int status = -1;            // the wait status, -1 if it could not be run
  int64_t firstSaved = -1;    // the coins of its first save, -1 if it reported none
  std::string problem;        // why the run is not good, or ""
};

bool KilledBySigkill(int status) { return status != -1 && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

// Waits (up to a minute, for a busy machine) for the writer's line, then lets it run for `runFor`
// and kills it.
WriterRun RunWriterAndKill(char* const argv[], int errorFd, std::chrono::microseconds runFor) {
  WriterRun run;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    run.problem = "no pipe";
    return run;
  }
  pid_t pid = ::fork();
  if (pid < 0) {
    ::close(report[0]);
    ::close(report[1]);
    run.problem = "no fork";
    return run;
  }
  if (pid == 0) {
    ::dup2(report[1], STDOUT_FILENO);
    ::dup2(errorFd, STDERR_FILENO);
    ::execv(argv[0], argv);
    ::_exit(127);
  }
  ::close(report[1]);
  std::string line;
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (line.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
    pollfd waiting{report[0], POLLIN, 0};
    if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) == 0) {
      run.problem = "the writer reported no save within 60 s";
      break;
    }
    char bytes[32];
    const ssize_t got = ::read(report[0], bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      run.problem = "the writer ended before its first save";
      break;
    }
    line.append(bytes, static_cast<size_t>(got));
  }
  ::close(report[0]);
  if (run.problem.empty()) {
    run.firstSaved = std::stoll(line);
    std::this_thread::sleep_for(runFor);  // the kill's random moment among the saves that follow
  }
  ::kill(pid, SIGKILL);
  int status = 0;
  run.status = ::waitpid(pid, &status, 0) == pid ? status : -1;
  if (run.problem.empty() && !KilledBySigkill(run.status))
    run.problem = "the writer did not run until killed (wait status " + std::to_string(run.status) + ")";
  return run;
}

// A writer loads, adds a coin and saves in a loop; killed at random moments, it must always
// leave a save that loads, a save it finished is never lost, and its coins never go back.
TEST_F(SaveStoreTest, CoinsNeverGoDownWhenTheWriterIsKilled) {
  const std::string writer = PELLMORA_SAVE_KILL_WRITER;
  const std::string folderArg = folder.string();
  char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(folderArg.c_str()), nullptr};
  const fs::path errorLog = root / "writer.err";
  int errorFd = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(errorFd, 0);

  // A first run tells how long a save takes here, so that the kills below fall among a few saves on a
  // slow disk too. (On a machine so busy that it made no save after the first, take 1 ms a save.)
  constexpr auto kFirstRun = std::chrono::milliseconds(300);
  WriterRun first = RunWriterAndKill(argv, errorFd, kFirstRun);
  ASSERT_EQ(first.problem, "");
  int64_t lastCoins = SaveStore(folder).Load().data.coins;
  ASSERT_GE(lastCoins, first.firstSaved);
  const int64_t saves = lastCoins - first.firstSaved;
  const int64_t microsecondsPerSave = saves > 0 ? std::chrono::microseconds(kFirstRun).count() / saves : 1000;
  const int maxDelay = static_cast<int>(std::clamp<int64_t>(microsecondsPerSave * 30 + 3000, 5000, 80000));

  std::mt19937 rng(7);
  std::uniform_int_distribution<int> delayMicroseconds(0, maxDelay);
  constexpr int kKills = 200;
  for (int round = 0; round < kKills; ++round) {
    WriterRun run = RunWriterAndKill(argv, errorFd, std::chrono::microseconds(delayMicroseconds(rng)));
    ASSERT_EQ(run.problem, "") << "round " << round;
    ASSERT_GT(run.firstSaved, lastCoins) << "round " << round << ": its first save adds a coin to the last run's";

    std::string messages;
    LoadResult result = LoadQuietly(messages);
    ASSERT_EQ(result.source, SaveSource::Main) << "round " << round << ": " << messages;
    ASSERT_EQ(result.filesSetAside, 0) << messages;
    ASSERT_GE(result.data.coins, run.firstSaved) << "round " << round << ": a finished save was lost";
    lastCoins = result.data.coins;
  }
  ::close(errorFd);
  EXPECT_EQ(Get(errorLog), "") << "the writer complained";
}

// Two processes on one folder, each loading once and then saving coin after coin: every save of each
// is kept, though they save at the same moments.
TEST_F(SaveStoreTest, TwoGamesSavingAtOnceKeepEveryCoin) {
  constexpr int kSaves = 150;
  ASSERT_TRUE(SaveStore(folder).Save(SaveData{}));
  const std::string writer = PELLMORA_SAVE_KILL_WRITER;
  const std::string folderArg = folder.string();
  const std::string saves = std::to_string(kSaves);
  std::vector<pid_t> games;
  for (const char* mode : {"0", "1"}) {
    char* argv[] = {const_cast<char*>(writer.c_str()), const_cast<char*>(folderArg.c_str()),
                    const_cast<char*>(saves.c_str()), const_cast<char*>(mode), nullptr};
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::execv(argv[0], argv);
      ::_exit(127);
    }
    games.push_back(pid);
  }
  for (pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
  }
  SaveData both = SaveStore(folder).Load().data;
  EXPECT_EQ(both.coins, 2 * kSaves);
  EXPECT_EQ(both.bestScores, (std::array<int64_t, 3>{kSaves, kSaves, 0}));
}

}  // namespace
}  // namespace Pellmora
