/*
 * Turns query strings into game options and compares the fields, or the refusal text, with what
 * the desktop command line would give. Every test calls ParsePageFlags and reads two parts of its
 * result: the error, which is empty on success, and the options, which are looked at only after
 * that check. No page, window or run is started. The daily cases pin the clock first, since the
 * seed of today's course depends on it.
 */
#include "app/main/page_flags.h"

#include "app/run/calendar.h"

#include <gtest/gtest.h>

#include <string>

namespace Pellmora {
namespace {

TEST(PageFlags, TheAddressSetsWhatTheCommandLineWould) {
  PageFlags f = ParsePageFlags("?mode=1&seed=7&fps=30&bot");
  ASSERT_EQ(f.parse.error, "");
  EXPECT_EQ(f.parse.options.mode, 1);
  EXPECT_EQ(f.parse.options.seed, 7u);
  EXPECT_EQ(f.parse.options.window.fps, 30);
  EXPECT_TRUE(f.parse.options.tools.bot);
  EXPECT_TRUE(f.parse.options.modeGiven);

  // The question mark may be missing, and the empty pieces after the last ampersands are skipped.
  // The escapes %35 and %30 stand for the characters 5 and 0, hence the volume of 50.
  f = ParsePageFlags("mute&music-volume=40&effects-volume=%35%30&restart&dt=0.02&&");
  ASSERT_EQ(f.parse.error, "");
  EXPECT_TRUE(f.parse.options.window.mute);
  EXPECT_EQ(f.parse.options.window.musicVolume, 40);
  EXPECT_EQ(f.parse.options.window.effectsVolume, 50) << "%-escapes are decoded";
  EXPECT_TRUE(f.parse.options.restart);
  EXPECT_FLOAT_EQ(*f.parse.options.dt, 0.02f);
  EXPECT_FALSE(f.parse.options.modeGiven);

  // A shared link gains a site's own parameters; the game's flags beside them still count.
  f = ParsePageFlags("?utm_source=chat&mode=2&fbclid=IwAR0x&ref=home");
  // These foreign names pass without an error, yet not every unknown name does: speed is refused
  // in the table further down.
  ASSERT_EQ(f.parse.error, "");
  EXPECT_EQ(f.parse.options.mode, 2);

  for (const char* empty : {"", "?", "?&"}) {
    f = ParsePageFlags(empty);
    EXPECT_EQ(f.parse.error, "") << empty;
    EXPECT_EQ(f.parse.options.seed, 1u) << empty;
    EXPECT_FALSE(f.parse.options.tools.bot) << empty;
  }
}

// ?daily opens today's course (the page's link for every day); ?daily=DATE a given day's; the seed is
// the desktop's and the headless runner's for that date.
TEST(PageFlags, DailyOpensTheDaysCourse) {
  // Sets the clock to one minute past midnight of the day the queries expect: the day's number
  // since 1970 times the seconds of a day, plus 60. Without it the forms that name no date would
  // follow the real day.
  WallClock::Override clock(*ParseDate("2027-01-02") * kSecondsPerDay + 60);
  for (const char* query : {"?daily&mode=0", "?mode=0&daily=2027-01-02", "?daily=today&mode=0"}) {
    PageFlags f = ParsePageFlags(query);
    ASSERT_EQ(f.parse.error, "") << query;
    EXPECT_EQ(f.parse.options.seed, 16555417674163481857u) << query;
    EXPECT_EQ(f.parse.options.dailyDay, ParseDate("2027-01-02")) << query;
    EXPECT_EQ(f.parse.options.mode, 0) << query;
    EXPECT_TRUE(f.parse.options.modeGiven) << query;
  }
  EXPECT_EQ(ParsePageFlags("?daily=2027-13-01").parse.error,
            "--daily needs a date YYYY-MM-DD (from 1970) or today, not \"2027-13-01\"");
  EXPECT_EQ(ParsePageFlags("?daily&seed=3").parse.error, "--daily and --seed cannot go together: the date gives the seed");
}

// Every refusal is the whole message, as the page shows it: the desktop's own words where the desktop
// has the flag.
TEST(PageFlags, BadAddressesAreRefusedWithTheDesktopsMessage) {
  // A bare seed has no value, while seed= has an empty one, and the messages differ. Names and
  // values are decoded before they are quoted, so %3Cb%3E is reported with real angle brackets,
  // but a control character such as %0A is written back as \x0a.
  struct Case {
    const char* query;
    const char* error;
  } cases[] = {
      {"?mode=3", "--mode must be 0, 1 or 2, not 3"},
      {"?seed=-1", "--seed needs a whole number >= 0, not \"-1\""},
      {"?seed=", "--seed needs a whole number >= 0, not \"\""},
      {"?seed", "--seed needs a value"},
      {"?seed&bot", "--seed needs a value"},
      {"?seed=1&seed=2", "--seed is given twice"},
      {"?fps=0", "--fps needs a whole number of frames a second from 1 to 1000, not \"0\""},
      {"?music-volume=101", "--music-volume needs a whole number of percent from 0 to 100, not \"101\""},
      {"?speed=2", "unknown flag \"--speed\""},
      {"?bot=1", "--bot takes no value, not \"1\""},
      {"?record=run.replay", "--record does not apply in the browser page"},
      {"?replay=/etc/passwd", "--replay does not apply in the browser page"},
      {"?scene=x.json", "--scene does not apply in the browser page"},
      {"?headless", "--headless does not apply in the browser page"},
      {"?help", "--help does not apply in the browser page"},
      {"?seed=%zz", "the address has a broken %-escape in \"seed=%zz\""},
      {"?seed=1%", "the address has a broken %-escape in \"seed=1%\""},
      {"?%3Cb%3E=1", "unknown flag \"--<b>\""},
      {"?seed=%0A", "--seed needs a whole number >= 0, not \"\\x0a\""},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePageFlags(c.query).parse.error, c.error) << c.query;
}

}  // namespace
}  // namespace Pellmora
