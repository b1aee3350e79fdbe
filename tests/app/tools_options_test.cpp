// The tools' flags on the runner's command line: each is read, a bad value names its flag, and flags
// that cannot go together are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main/command_line.h"
#include "app/tools/replay.h"

namespace Pellmora {
namespace {

// Puts a program name in slot 0, as in a real argv, so that the flags start at index 1. `args` is
// taken by value, so the insertion leaves a caller's table row as it was and the row can be parsed
// again.
OptionsParse Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pellmora");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(ToolFlags, EachFlagIsRead) {
  OptionsParse p = Parse({"--headless", "--bot", "--soak", "--record", "a.replay", "--trace", "t.jsonl",
                          "--stock-cap", "0", "--mode", "1"});
  // Stops the test here if the line is refused, since the fields below mean something only after a
  // clean parse.
  ASSERT_EQ(p.error, "");
  const ToolOptions& t = p.options.tools;
  EXPECT_TRUE(t.bot);
  EXPECT_TRUE(t.soak);
  EXPECT_EQ(t.recordPath, "a.replay");
  EXPECT_EQ(t.tracePath, "t.jsonl");
  EXPECT_EQ(t.stockCap, 0);
  EXPECT_TRUE(t.Any());
  EXPECT_EQ(p.options.mode, 1);
  // --headless alone leaves Any() false: it tells the tools' flags from the runner's ordinary
  // ones.
  EXPECT_FALSE(Parse({"--headless"}).options.tools.Any());
}

TEST(ToolFlags, BadValuesAndClashesNameTheFlag) {
  struct Case {
    std::vector<const char*> args;
    // A part of the message, searched for with find, so a row may leave out the end: the "-2" row
    // stops before the quoted value that the "many" row spells out.
    const char* says;
  } cases[] = {
      {{"--stock-cap", "many"}, "--stock-cap needs a whole number >= 0, not \"many\""},
      {{"--stock-cap", "-2"}, "--stock-cap needs a whole number >= 0"},
      {{"--replay"}, "--replay needs a value"},
      {{"--trace", ""}, "--trace needs a file name"},
      {{"--bot", "--bot"}, "--bot is given twice"},
  };
  for (const Case& c : cases) {
    OptionsParse p = Parse(c.args);
    EXPECT_NE(p.error.find(c.says), std::string::npos) << c.says << " / " << p.error;
  }
  EXPECT_NE(std::string(Usage()).find("--stock-cap N"), std::string::npos);
}

// Flags that cannot go together are refused naming both, in whichever order they come, with why.
TEST(FlagClashes, EachPairIsRefusedNamingBothFlags) {
  const char* const kCarries = "a replay carries its own seed, mode and inputs";
  const char* const kWindow = "--headless opens no window";
  struct Case {
    std::vector<const char*> args;
    // `first` and `second` give the order in the message, not on the command line: "--mode 1
    // --replay r" must still be reported as "--replay and --mode".
    const char* first;
    const char* second;
    const char* why;
  } cases[] = {
      {{"--replay", "r", "--seed", "3"}, "--replay", "--seed", kCarries},
      {{"--mode", "1", "--replay", "r"}, "--replay", "--mode", kCarries},
      {{"--replay", "r", "--frames", "9"}, "--replay", "--frames", kCarries},
      {{"--replay", "r", "--tap-every", "2"}, "--replay", "--tap-every", kCarries},
      {{"--replay", "r", "--tap-at", "4"}, "--replay", "--tap-at", kCarries},
      {{"--replay", "r", "--dt", "0.02"}, "--replay", "--dt", kCarries},
      {{"--replay", "r", "--restart"}, "--replay", "--restart", kCarries},
      {{"--replay", "r", "--bot"}, "--replay", "--bot", "--replay plays the inputs of its file"},
      {{"--soak", "--replay", "r"}, "--replay", "--soak", "--replay plays the inputs of its file"},
      {{"--replay", "r", "--record", "w"}, "--replay", "--record", "a replay is played, not recorded again"},
      {{"--replay", "r", "--stock-cap", "2"}, "--replay", "--stock-cap", "a replay takes the stock cap from its file"},
      {{"--headless", "--screenshot", "a.png"}, "--headless", "--screenshot", kWindow},
      {{"--data-dir", "d", "--headless"}, "--headless", "--data-dir", kWindow},
      {{"--headless", "--stats"}, "--headless", "--stats", kWindow},
  };
  for (const Case& c : cases) {
    OptionsParse p = Parse(c.args);
    // The whole message is compared, so nothing may be added to it. The first row expects
    // "--replay and --seed cannot go together: a replay carries its own seed, mode and inputs".
    std::string expected = std::string(c.first) + " and " + c.second + " cannot go together: " + c.why;
    EXPECT_EQ(p.error, expected) << c.first << " with " << c.second;
  }
  // What a replay does go with.
  EXPECT_EQ(Parse({"--headless", "--replay", "r", "--trace", "t", "--scene", "s.json"}).error, "");
}

// The flags that only a headless run uses are refused by the window, as a clash is, not passed over.
TEST(FlagClashes, TheWindowRefusesTheFlagsOnlyAHeadlessRunUses) {
  struct Case {
    std::vector<const char*> args;
    // Only one error is reported, even when several flags need --headless: the last row holds both
    // --soak and --trace, and --soak is the one named.
    const char* error;
  } cases[] = {
      {{"--trace", "t.jsonl"}, "--trace works only with --headless: the window writes no event trace"},
      {{"--mode", "1", "--soak"}, "--soak works only with --headless: the window runs no soak"},
      {{"--bot", "--soak", "--trace", "t.jsonl"}, "--soak works only with --headless: the window runs no soak"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.args).error, c.error) << c.args[0];
    // The same row with --headless added must parse, which shows that its absence was the only
    // reason for the refusal.
    std::vector<const char*> headless = c.args;
    headless.push_back("--headless");
    EXPECT_EQ(Parse(headless).error, "") << c.args[0] << " with --headless";
  }
  EXPECT_EQ(Parse({"--bot", "--record", "r.replay"}).error, "") << "flags the window takes";
}

// --record refuses up front what --replay would refuse: a frame time or a length no replay holds.
TEST(FlagClashes, ARecordingIsRefusedWhereItsReplayWouldBe) {
  EXPECT_NE(Parse({"--dt", "2"}).error.find("--dt needs a number of seconds > 0 and at most 1"), std::string::npos);
  // 3e38 still fits in a float, so it is the upper bound that has to refuse it, not a failed
  // conversion.
  EXPECT_NE(Parse({"--dt", "3e38"}).error.find("--dt"), std::string::npos);
  // The bound itself is allowed: 1 passes where 2 is refused.
  EXPECT_EQ(Parse({"--dt", "1"}).error, "");
  // One frame past the limit. The `ull` makes the sum 64 bits wide so that it cannot wrap in a
  // narrower type, and the named string keeps the c_str() pointers below valid.
  const std::string tooMany = std::to_string(kMaxRecordFrames + 1ull);
  OptionsParse longRun = Parse({"--record", "r.replay", "--frames", tooMany.c_str()});
  EXPECT_NE(longRun.error.find("--record keeps at most " + std::to_string(kMaxRecordFrames) + " frames"),
            std::string::npos)
      << longRun.error;
  EXPECT_EQ(Parse({"--frames", tooMany.c_str()}).error, "") << "only a recording is bounded";
}

TEST(FlagTable, HelpListsEveryFlagOnce) {
  const std::string usage = Usage();
  for (const char* flag : {"--headless", "--mode", "--seed", "--frames", "--scene", "--dt", "--tap-at", "--tap-every",
                           "--restart", "--help", "--bot", "--record", "--replay", "--trace", "--soak", "--stock-cap",
                           "--screenshot", "--data-dir", "--stats"}) {
    // The line break and indent match only the start of a row, so a mention of the flag in another
    // row's text does not count; the space after it matches the flag as a whole word.
    std::string row = std::string("\n  ") + flag + " ";
    std::size_t at = usage.find(row);
    EXPECT_NE(at, std::string::npos) << flag;
    // The search goes on just past the first hit. If there was none, npos + 1 wraps to 0 and the
    // whole text is searched again without a hit, so only the check above fails.
    EXPECT_EQ(usage.find(row, at + 1), std::string::npos) << flag << " is listed twice";
    // The flag is given without a value, so some of these parses may fail with "needs a value";
    // only "unknown flag" counts here.
    EXPECT_EQ(Parse({flag}).error.find("unknown flag"), std::string::npos) << flag << " is not parsed";
  }
}

}  // namespace
}  // namespace Pellmora
