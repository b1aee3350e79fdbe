// The server's own rules, on their own: the name rule, the rate limit's budget and the page's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "server/page_files.h"
#include "platform/services/player_identity.h"
#include "server/rate_limit.h"
#include "tests/support/temp_folder.h"

namespace Pellmora::Testing {
namespace {

namespace fs = std::filesystem;

TEST(PlayerName, TakesTheRuleAndNamesWhatIsWrong) {
  struct Case {
    const char* name;
    const char* fault;  // a part of the message, or empty for a good name
  };
  // Both ends of the length rule are here: 3 and 12 characters pass, 2 and 13 fail. Positions in
  // the messages count from 1, so the < in "AB<C" is character 3. The last literal is split
  // because B and C are hex digits and would be read into the \x84 escape.
  const Case cases[] = {
      {"ABC", ""},          {"PLAYER 1", ""},         {"A-B_C 9", ""},          {"ABCDEFGHIJKL", ""},
      {"AB", "3 to 12"},    {"ABCDEFGHIJKLM", "3 to 12"}, {"", "3 to 12"},     {"abc", "character 1"},
      {"AB<C", "character 3"}, {"ABC\n", "character 4"}, {" ABC", "space"},      {"ABC ", "space"},
      {"\xc3\x84" "BC", "character 1"},  // a letter outside A-Z, in UTF-8
  };
  // A good name needs the equality check: a search for an empty part succeeds in any message and
  // would prove nothing.
  for (const Case& c : cases) {
    const std::string fault = PlayerNameFault(c.name);
    if (*c.fault == '\0')
      EXPECT_EQ(fault, "") << '"' << c.name << '"';
    else
      EXPECT_NE(fault.find(c.fault), std::string::npos) << '"' << c.name << "\": " << fault;
  }
}

// Take() gets the time as an argument, so nothing sleeps. It returns 0 when the request may pass,
// or else the seconds to wait.
TEST(RateLimit, ABurstThenOneAsTheMinuteRefills) {
  RateLimit limit(6);  // one every 10 s
  const auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(limit.Take("10.0.0.1", t0), 0) << "request " << i;
  EXPECT_EQ(limit.Take("10.0.0.1", t0), 10) << "the seventh waits for the next token";
  EXPECT_EQ(limit.Take("10.0.0.2", t0), 0) << "another address has a budget of its own";
  // After 4 s, 0.4 of a token is back and the rest takes 6 s. This refusal costs nothing: at 11 s
  // there are 1.1 tokens, one is taken, and the 0.1 left is too little at 12 s.
  EXPECT_EQ(limit.Take("10.0.0.1", t0 + std::chrono::seconds(4)), 6);
  EXPECT_EQ(limit.Take("10.0.0.1", t0 + std::chrono::seconds(11)), 0);
  EXPECT_GT(limit.Take("10.0.0.1", t0 + std::chrono::seconds(12)), 0);
}

TEST(RateLimit, ManyAddressesAreForgottenOnceFullAgain) {
  RateLimit limit(60);
  const auto t0 = RateLimit::Clock::time_point{} + std::chrono::hours(1);
  // Each address spends one of its 60 tokens, which is back after a second. Below, "flood" spends
  // all 60 at one instant, so its next request must wait.
  for (int i = 0; i < 10000; ++i) limit.Take("a" + std::to_string(i), t0);
  // A minute later every bucket is full: dropping them changes no answer, and the flooded one still waits.
  for (int i = 0; i < 60; ++i) limit.Take("flood", t0 + std::chrono::minutes(1));
  EXPECT_GT(limit.Take("flood", t0 + std::chrono::minutes(1)), 0);
  EXPECT_EQ(limit.Take("a1", t0 + std::chrono::minutes(1)), 0);
}

// The page folder sits one level down in the temporary folder, so the file beside it is outside
// the page yet still removed with the rest. Only index.js has a .gz twin.
class PageFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir / "assets");
    for (const char* f : {"index.html", "index.js", "index.js.gz", "index.wasm", "assets/look.png", ".hidden"})
      std::ofstream(dir / f) << f;
    std::ofstream(dir.parent_path() / "pellmora-outside.txt") << "secret";
  }
  Pellmora::Testing::TempFolder folder{"page"};
  // Initialised from folder, so it must stay declared after it.
  fs::path dir = folder / "page";
};

TEST_F(PageFolder, EachFileWithItsTypeAndItsGzipTwin) {
  struct Case {
    const char* path;
    bool gzip;
    const char* file;  // under dir
    const char* type;
  };
  const Case cases[] = {
      {"/", false, "index.html", "text/html; charset=utf-8"},
      {"/index.html", true, "index.html", "text/html; charset=utf-8"},  // no twin: the file itself
      {"/index.js", true, "index.js.gz", "text/javascript; charset=utf-8"},
      {"/index.js", false, "index.js", "text/javascript; charset=utf-8"},
      {"/index.wasm", true, "index.wasm", "application/wasm"},
      {"/assets/look.png", false, "assets/look.png", "image/png"},
  };
  for (const Case& c : cases) {
    const std::optional<PageFile> f = FindPageFile(dir.string(), c.path, c.gzip);
    // Stops the test here, as the lines below dereference the optional.
    ASSERT_TRUE(f) << c.path;
    EXPECT_EQ(fs::path(f->path), dir / c.file) << c.path;
    EXPECT_EQ(f->contentType, c.type) << c.path;
    // The flag follows the file chosen, not the request: index.wasm is asked for with gzip but has
    // no twin, so it must be false.
    EXPECT_EQ(f->gzip, std::string(c.file).ends_with(".gz")) << c.path;
  }
}

// The outside and hidden files do exist, so their refusal comes from the path rules and not from a
// missing file. A folder, a path without its leading slash and one with a backslash are refused
// too.
TEST_F(PageFolder, NothingOutsideTheFolderNorHidden) {
  for (const char* path : {"/../pellmora-outside.txt", "/assets/../../pellmora-outside.txt", "/.hidden", "/missing.js",
                           "/assets", "/assets/", "index.html", "/assets\\look.png"})
    EXPECT_FALSE(FindPageFile(dir.string(), path, false)) << path;
}

// A weight of 0 means "not acceptable", so naming gzip is not enough, while * stands for any
// coding. The last case holds gzip only as part of a longer name, which must not match.
TEST(AcceptsGzip, ReadsTheHeaderAsBrowsersSendIt) {
  EXPECT_TRUE(AcceptsGzip("gzip, deflate, br"));
  EXPECT_TRUE(AcceptsGzip("br;q=1.0, gzip;q=0.8"));
  EXPECT_TRUE(AcceptsGzip("*"));
  EXPECT_FALSE(AcceptsGzip(""));
  EXPECT_FALSE(AcceptsGzip("br, deflate"));
  EXPECT_FALSE(AcceptsGzip("gzip;q=0, br"));
  EXPECT_FALSE(AcceptsGzip("x-gzip-not"));
}

}  // namespace
}  // namespace Pellmora::Testing
