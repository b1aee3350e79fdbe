/*
 * Turns argument lists into parsed options and checks both outcomes, accepted values and refusals.
 * Both tests go through one helper that builds an argv and hands it to ParseOptions. An empty
 * error string means the arguments were taken, and only then are the option fields compared.
 */
#include "app/run/window_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main/command_line.h"

namespace Pellmora {
namespace {

// Takes the list by value because it puts a program name in slot 0, where main's argv has one; an
// empty list therefore still gives a count of 1.
OptionsParse Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "pellmora");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(WindowOptions, TheWindowsFlagsReachItsOptions) {
  OptionsParse p = Parse({"--screenshot", "out/shot.png", "--data-dir", "/tmp/x", "--stats", "--mode", "2", "--fps", "45"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.window.screenshotPath, "out/shot.png");
  EXPECT_EQ(p.options.window.dataDir, "/tmp/x");
  EXPECT_TRUE(p.options.window.stats);
  EXPECT_EQ(p.options.mode, 2);
  EXPECT_EQ(p.options.window.fps, 45);
  EXPECT_EQ(Parse({}).options.window.fps, 0) << "the display's own rate";

  // 0 and 100 are both accepted, while the refusals below include 101 and -1 for the music. So -1
  // can stand for no flag given, and a volume of 0 stays distinct from it.
  p = Parse({"--mute", "--music-volume", "0", "--effects-volume", "100"});
  ASSERT_EQ(p.error, "");
  EXPECT_TRUE(p.options.window.mute);
  EXPECT_EQ(p.options.window.musicVolume, 0);
  EXPECT_EQ(p.options.window.effectsVolume, 100);
  EXPECT_EQ(Parse({}).options.window.musicVolume, -1) << "as saved";

  p = Parse({"--icon", "icons/pellmora.png", "--icon-size", "48"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.window.iconPath, "icons/pellmora.png");
  EXPECT_EQ(p.options.window.iconSize, 48);

  p = Parse({"--server", "http://127.0.0.1:8080/"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.window.server, "http://127.0.0.1:8080/");
  EXPECT_EQ(Parse({}).options.window.server, "") << "as saved";
}

TEST(WindowOptions, BadValuesAreRefusedNamingTheFlag) {
  // Several cases sit just past a limit: 15 and 1025 for the icon size, 0 and 1001 for the rate.
  // 99999999999 also overflows a 32-bit int, so it must be refused rather than wrapped.
  struct Case {
    std::vector<const char*> args;
    const char* flag;
  } cases[] = {
      {{"--screenshot", "shot.bmp"}, "--screenshot"},
      {{"--screenshot", ".png"}, "--screenshot"},
      {{"--screenshot"}, "--screenshot"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--data-dir"}, "--data-dir"},
      {{"--stats", "--stats"}, "--stats"},
      {{"--icon", "icon.svg"}, "--icon"},
      {{"--icon-size", "15"}, "--icon-size"},
      {{"--icon-size", "1025"}, "--icon-size"},
      {{"--icon-size", "64px"}, "--icon-size"},
      {{"--icon-size", ""}, "--icon-size"},
      {{"--fps", "0"}, "--fps"},
      {{"--fps", "-30"}, "--fps"},
      {{"--fps", "60x"}, "--fps"},
      {{"--fps", "1001"}, "--fps"},
      {{"--fps", "99999999999"}, "--fps"},
      {{"--fps"}, "--fps"},
      {{"--music-volume", "101"}, "--music-volume"},
      {{"--music-volume", "-1"}, "--music-volume"},
      {{"--effects-volume", "50%"}, "--effects-volume"},
      {{"--effects-volume"}, "--effects-volume"},
      {{"--server", "board.example.org"}, "--server"},
      {{"--server", "https://board.example.org"}, "--server"},
      {{"--server", "http://board.example.org:0"}, "--server"},
      {{"--server", "http://board.example.org/api"}, "--server"},
      {{"--server"}, "--server"},
  };
  for (const Case& c : cases) {
    OptionsParse p = Parse(c.args);
    // An accepted bad value fails here too, since a flag is never found in an empty error.
    EXPECT_NE(p.error.find(c.flag), std::string::npos) << c.args[0] << ": \"" << p.error << "\"";
  }
}

}  // namespace
}  // namespace Pellmora
