// The tools' flags on the runner's command line: each is read, a bad value names its flag, and flags
// that cannot go together are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/options.h"

namespace Pellmora {
namespace {

OptionsParse Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pellmora");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(ToolFlags, EachFlagIsRead) {
  OptionsParse p = Parse({"--headless", "--bot", "--soak", "--record", "a.replay", "--trace", "t.jsonl",
                          "--stock-cap", "0", "--mode", "1"});
  ASSERT_EQ(p.error, "");
  const ToolOptions& t = p.options.tools;
  EXPECT_TRUE(t.bot);
  EXPECT_TRUE(t.soak);
  EXPECT_EQ(t.recordPath, "a.replay");
  EXPECT_EQ(t.tracePath, "t.jsonl");
  EXPECT_EQ(t.stockCap, 0);
  EXPECT_TRUE(t.Any());
  EXPECT_EQ(p.options.mode, 1);
  EXPECT_FALSE(Parse({"--headless"}).options.tools.Any());
}

TEST(ToolFlags, BadValuesAndClashesNameTheFlag) {
  struct Case {
    std::vector<const char*> args;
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
  ToolOptions replayWithBot;
  replayWithBot.replayPath = "r";
  replayWithBot.bot = true;
  EXPECT_NE(CheckToolOptions(replayWithBot).find("--replay plays the inputs of its file"), std::string::npos);
  ToolOptions replayAndRecord;
  replayAndRecord.replayPath = "r";
  replayAndRecord.recordPath = std::string("w");  // a move: g++ 12 -O3 warns falsely on assigning "w"
  EXPECT_NE(CheckToolOptions(replayAndRecord), "");
  EXPECT_NE(std::string(Usage()).find("--stock-cap N"), std::string::npos);
}

}  // namespace
}  // namespace Pellmora
