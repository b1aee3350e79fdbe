// The board's entries of the save (format 5): the player's name, the install's key, the board's address
// and the runs waiting to be sent; what an older file loads with, what a file may not hold, and how two
// games' saves on one folder merge them.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>

#include "platform/services/base64.h"
#include "platform/services/player_identity.h"
#include "platform/services/save_merge.h"
#include "platform/services/save_text.h"
#include "tests/platform/services/signed_save.h"

namespace Pellmora {
namespace {

using Testing::Signed;

const std::string kFormat4Body =
    "coins=40\nbest0=7\nbest1=12\nbest2=55\ncharacter=2\nmuted=0\nunlocked=3\nscored=1\nmusic=70\neffects=100\n"
    "vibrate=1\ncalm=0\ndaily=20820\ndaily0=4\ndaily1=0\ndaily2=31\ngift10=20820\ngift25=20819\n";

std::string Format5(const std::string& name, const std::string& key, const std::string& server,
                    const std::string& pending0 = "") {
  return Signed("pellmora-save 5\n" + kFormat4Body + "name=" + name + "\nkey=" + key + "\nserver=" + server +
                "\npending0=" + pending0 + "\npending1=\npending2=\n");
}

const std::string kKey(32, 'e');

TEST(SaveBoardEntries, AFormatFourFileLoadsWithNoneAndFiveKeepsThemWhole) {
  SaveData old;
  ASSERT_FALSE(DecodeSave(Signed("pellmora-save 4\n" + kFormat4Body), old));
  EXPECT_EQ(old.coins, 40);
  EXPECT_EQ(old.playerName, "");
  EXPECT_EQ(old.installKey, "");
  EXPECT_EQ(old.server, "");
  for (const std::string& run : old.pendingRuns) EXPECT_EQ(run, "");

  // A replay's bytes, zeros and high bytes among them, come back as they went.
  std::string replay = "PMREPLAY";
  for (int i = 0; i < 300; ++i) replay += static_cast<char>(i * 37);
  SaveData data = old;
  data.playerName = "A-B_ C9";
  data.installKey = kKey;
  data.server = "http://board.example.org:8080";
  data.pendingRuns[2] = Base64Encode(replay);
  SaveData back;
  ASSERT_FALSE(DecodeSave(EncodeSave(data), back));
  EXPECT_EQ(back.playerName, "A-B_ C9");
  EXPECT_EQ(back.installKey, kKey);
  EXPECT_EQ(back.server, "http://board.example.org:8080");
  EXPECT_EQ(Base64Decode(back.pendingRuns[2]).value_or(""), replay);
  EXPECT_EQ(back.pendingRuns[0], "");
}

TEST(SaveBoardEntries, AValueNoSaveHoldsIsRefusedOnItsLine) {
  struct Bad {
    const char* what;
    std::string text;
    const char* words;
  };
  const Bad cases[] = {
      {"a name too short", Format5("AB", kKey, ""), "the player's name"},
      {"a name in small letters", Format5("alice", kKey, ""), "the player's name"},
      {"a key too short", Format5("ALICE", "abc", ""), "the install's key"},
      {"another scheme", Format5("ALICE", kKey, "ftp://board"), "the board's address"},
      {"a path in the address", Format5("ALICE", kKey, "http://board/x"), "the board's address"},
      {"a run not base64", Format5("ALICE", kKey, "", "PM*R"), "not base64"},
      {"format 4 with a name", Signed("pellmora-save 4\n" + kFormat4Body + "name=ALICE\n"), "unknown entry"},
      {"format 5 without them", Signed("pellmora-save 5\n" + kFormat4Body), "missing entry"},
  };
  for (const Bad& b : cases) {
    SaveData out;
    const ReadError e = DecodeSave(b.text, out);
    ASSERT_TRUE(e) << b.what;
    EXPECT_NE(e.Message().find(b.words), std::string::npos) << b.what << ": " << e.Message();
  }
  // A save of these values is refused before it is written, too.
  SaveData data;
  data.playerName = "x";
  EXPECT_TRUE(SaveRangeError(data));
}

// Two games on one folder: each one's changes since it last read the file stand.
TEST(SaveBoardEntries, TwoGamesMergeNameAddressKeyAndWaitingRuns) {
  SaveData base;
  base.installKey = kKey;
  base.pendingRuns = {"AAAA", "BBBB", ""};

  SaveData disk = base;  // the other game sent AAAA, chose a name and waits with CCCC
  disk.pendingRuns = {"BBBB", "CCCC", ""};
  disk.playerName = "OTHER";
  SaveData ours = base;  // this game sent BBBB, set the address and waits with DDDD
  ours.pendingRuns = {"AAAA", "DDDD", ""};
  ours.server = "http://127.0.0.1:9";

  const SaveData merged = MergeSave(disk, base, ours);
  EXPECT_EQ(merged.playerName, "OTHER");
  EXPECT_EQ(merged.server, "http://127.0.0.1:9");
  EXPECT_EQ(merged.installKey, kKey);
  // AAAA was sent by the other game, BBBB by this one: neither waits any more; CCCC and DDDD do.
  std::vector<std::string> waiting(merged.pendingRuns.begin(), merged.pendingRuns.end());
  std::sort(waiting.begin(), waiting.end());
  EXPECT_EQ(waiting, (std::vector<std::string>{"", "CCCC", "DDDD"}));

  // The key first kept stays: a second game that made its own before it read the file takes the file's.
  SaveData first;
  first.installKey = std::string(32, 'a');
  SaveData second;
  second.installKey = std::string(32, 'b');
  EXPECT_EQ(MergeSave(first, SaveData{}, second).installKey, first.installKey);
}

TEST(Base64, ComesBackAsItWentAndRefusesWhatItDoesNotWrite) {
  for (const std::string& bytes : {std::string(), std::string("a"), std::string("ab"), std::string("abc"),
                                  std::string("\0\xff\x10", 3)})
    EXPECT_EQ(Base64Decode(Base64Encode(bytes)).value_or("?"), bytes) << Base64Encode(bytes);
  EXPECT_EQ(Base64Encode("abcd"), "YWJjZA==");
  for (const char* bad : {"YWJjZA=", "YW=jZA==", "YWJj*A==", "YWJjZB==", "===="})
    EXPECT_FALSE(Base64Decode(bad)) << bad;
}

TEST(ServerAddressText, TakesPlainHttpHostAndPortAndNamesWhatIsWrong) {
  std::string why;
  const auto a = ParseServerAddress("http://127.0.0.1:8080/", why);
  ASSERT_TRUE(a) << why;
  EXPECT_EQ(a->host, "127.0.0.1");
  EXPECT_EQ(a->port, 8080);
  EXPECT_EQ(ParseServerAddress("http://board.example.org", why)->port, 80);
  struct Bad {
    const char* text;
    const char* words;
  };
  for (const Bad& b : {Bad{"board.example.org", "http://HOST"}, Bad{"https://board", "not http://"},
                       Bad{"http://", "no host"}, Bad{"http://a:0", "port"}, Bad{"http://a:99999", "port"},
                       Bad{"http://a:80x", "port"}, Bad{"http://user@a", "host may hold"},
                       Bad{"http://a/api", "host may hold"}}) {
    EXPECT_FALSE(ParseServerAddress(b.text, why)) << b.text;
    EXPECT_NE(why.find(b.words), std::string::npos) << b.text << ": " << why;
  }
}

}  // namespace
}  // namespace Pellmora
