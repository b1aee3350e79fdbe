// The program in a real X window under Xvfb.
#include "tests/window/window_test_support.h"

namespace Pellmora {
namespace {

// An X server of the test's own. Xvfb picks a free display itself and writes its number once it takes
// connections (-displayfd), so nothing waits a fixed time and two servers started at once never clash.
class XServer {
 public:
  // Empty when the server is up; otherwise what went wrong.
  std::string Start(const fs::path& log, const char* screen = "1280x720x24") {
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0) return "no pipe";
    pid = ::fork();
    if (pid < 0) return "no fork";
    if (pid == 0) {
      ::dup2(ready[1], 3);  // not close-on-exec: Xvfb writes the display there
      int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (out >= 0) {
        ::dup2(out, STDOUT_FILENO);
        ::dup2(out, STDERR_FILENO);
      }
      ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", nullptr);
      ::_exit(127);
    }
    ::close(ready[1]);
    std::string number;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (number.find('\n') == std::string::npos) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(limit - std::chrono::steady_clock::now());
      pollfd waiting{ready[0], POLLIN, 0};
      if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) == 0) break;
      char bytes[16];
      const ssize_t got = ::read(ready[0], bytes, sizeof bytes);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      number.append(bytes, static_cast<size_t>(got));
    }
    ::close(ready[0]);
    if (number.find('\n') == std::string::npos) return "Xvfb gave no display within 120 s: " + ReadLog(log);
    display = ":";
    display += number.substr(0, number.find('\n'));
    return "";
  }
  ~XServer() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
  const std::string& Display() const { return display; }

 private:
  static std::string ReadLog(const fs::path& log) {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  pid_t pid = -1;
  std::string display;
};

// A real X window: the program plays a timed run and writes a screenshot under Xvfb.
TEST(WindowBinary, PlaysInARealWindowUnderXvfb) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  fs::path dir = FreshDir("xvfb");
  XServer server;
  const std::string problem = server.Start(dir / "xvfb.log");
  ASSERT_EQ(problem, "");
  fs::path out = dir / "stats.txt", err = dir / "stderr.txt", png = dir / "shot.png";
  // Under the sanitizers the OpenGL driver must stay loaded until LeakSanitizer looks: unloaded at SDL's
  // exit, what only its own data pointed to shows as our leak (tools/sanitized_suite.sh sets this).
  const char* preload = std::getenv("PELLMORA_GAME_PRELOAD");
  const std::string game = preload ? "env LD_PRELOAD='" + std::string(preload) + "' " : "";
  const std::string run = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy DISPLAY=" + server.Display() + " " + game +
                          "'" + std::string(PELLMORA_BINARY) + "' --data-dir '" + dir.string() + "'";
  std::string play = run + " --mode 2 --frames 30 --tap-every 10 --stats > '" + out.string() + "' 2> '" +
                     err.string() + "'";
  ASSERT_EQ(std::system(play.c_str()), 0) << play << "\n" << ReadFile(err);
  EXPECT_EQ(ReadFile(err), "") << "a window that works says nothing on standard error";
  std::string stats, benchStats;
  if (FILE* f = std::fopen(out.string().c_str(), "r")) {
    char line[512] = {};
    if (std::fgets(line, sizeof line, f)) stats = line;
    if (std::fgets(line, sizeof line, f)) benchStats = line;
    std::fclose(f);
  }
  EXPECT_NE(stats.find("frames=30 "), std::string::npos) << stats;
  // What bench/window_cpu.sh and bench/first_frame.sh read.
  long long dropped = -1, firstFrameClock = 0;
  double cpuPerDraw = -1;
  ASSERT_EQ(std::sscanf(benchStats.c_str(), "window: dropped=%lld cpu_ms_per_draw=%lf first_frame_clock_us=%lld",
                        &dropped, &cpuPerDraw, &firstFrameClock),
            3)
      << benchStats;
  EXPECT_GE(dropped, 0);
  EXPECT_LE(dropped, 30);
  EXPECT_GT(cpuPerDraw, 0);
  EXPECT_GT(firstFrameClock, 1'700'000'000'000'000LL) << "microseconds of the wall clock";

  std::string shot = run + " --mode 0 --frames 20 --screenshot '" + png.string() + "' 2> '" + err.string() + "'";
  ASSERT_EQ(std::system(shot.c_str()), 0) << shot << "\n" << ReadFile(err);
  SDL_Surface* s = LoadPngRgba(png);
  ASSERT_NE(s, nullptr) << IMG_GetError();
  EXPECT_GT(DistinctColours(s), 40);
  SDL_FreeSurface(s);
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

// An environment variable set for one scope and put back after it.
class EnvFor {
 public:
  EnvFor(const char* name, const std::string& value) : name(name) {
    if (const char* old = std::getenv(name)) before = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvFor() {
    if (before)
      ::setenv(name, before->c_str(), 1);
    else
      ::unsetenv(name);
  }

 private:
  const char* name;
  std::optional<std::string> before;
};

// Within 64 of each other in every channel: the same colour give or take the scaling's blur.
bool Near(uint32_t rgb, SDL_Color c) {
  auto near = [](uint32_t channel, Uint8 want) { return std::abs(static_cast<int>(channel & 0xff) - want) < 64; };
  return near(rgb >> 16, c.r) && near(rgb >> 8, c.g) && near(rgb, c.b);
}

// A real X window on a server without a window manager, 1920x1080: resized to 800x600, then F11 and
// F11 again. SDL may believe a full-screen request took effect when nothing carried it out, so what the
// X server shows is read past SDL: the window's real size and its pixels. Each time the picture covers
// the window, made for its shape, and it is the whole frame, the HUD's band along the top included, as
// the same frame drawn into a texture has it.
TEST_F(WindowAppTest, UnderXvfbAResizedWindowGoingFullScreenShowsTheWholePicture) {
  if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
  if (!Testing::CanReadXWindows()) GTEST_SKIP() << "built without libX11, so the X window cannot be read";
  XServer server;
  ASSERT_EQ(server.Start(dataDir / "xvfb.log", "1920x1080x24"), "");
  // Under the sanitizers Mesa's driver must stay mapped until LeakSanitizer looks, in this process too
  // (tools/sanitized_suite.sh names it): unmapped at SDL's exit, what only its data pointed to shows as ours.
  if (const char* preload = std::getenv("PELLMORA_GAME_PRELOAD")) {
    std::istringstream libraries(preload);
    for (std::string library; libraries >> library;) ::dlopen(library.c_str(), RTLD_NOW | RTLD_NODELETE);
  }
  EnvFor video("SDL_VIDEODRIVER", "x11"), display("DISPLAY", server.Display());
  struct CloseFirst {  // the window goes before its X server, even when an assertion ends the test early
    std::unique_ptr<WindowApp>& app;
    ~CloseFirst() { app.reset(); }
  } closeFirst{app};
  Open();
  ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
  Press("Mode1Btn");
  Frames(2);
  app->Draw();  // drawn at the window's first size first, as a player sees it before resizing it
  SDL_Window* window = app->Shell().Window();
  // Each change waits on the X server's own answer: the size it reports stays the same over a few
  // rounds of events (generous limits; XSync makes every round wait for the server).
  auto settle = [&](int wantW, int wantH) {
    int w = 0, h = 0, same = 0, lastW = -1, lastH = -1;
    for (int round = 0; round < 2000 && same < 20; ++round) {
      EXPECT_EQ(Testing::XWindowSize(window, w, h), "");
      app->PumpEvents();
      same = w == lastW && h == lastH && (wantW == 0 || (w == wantW && h == wantH)) ? same + 1 : 0;
      lastW = w;
      lastH = h;
    }
    return std::pair{w, h};
  };
  SDL_SetWindowSize(window, 800, 600);
  ASSERT_EQ(settle(800, 600), std::pair(800, 600)) << "the server took the new size";
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round == 0 ? "resized to 800x600" : round == 1 ? "after F11" : "after F11 again");
    if (round > 0) {
      Key(SDLK_F11);
      app->Tick(Frame());
    }
    const auto [w, h] = settle(0, 0);
    app->PumpEvents();
    app->Draw();
    Testing::XWindowImage shown;
    ASSERT_EQ(Testing::ReadXWindow(window, shown), "");
    ASSERT_EQ(shown.width, w);
    SDL_Surface* frame = app->CaptureFrame();
    ASSERT_NE(frame, nullptr);
    // The picture is the window's shape, in whole logical pixels: it covers the window.
    const double scale = static_cast<double>(w) / frame->w;
    EXPECT_NEAR(h / scale, frame->h, 1.5) << "a " << frame->w << "x" << frame->h << " picture in a " << w << "x" << h << " window";
    const double left = (w - frame->w * scale) / 2, top = (h - frame->h * scale) / 2;
    auto alikeAt = [&](int lx, int ly) {
      const int x = static_cast<int>(left + lx * scale), y = static_cast<int>(top + ly * scale);
      return Near(shown.At(x, y), PixelAt(frame, lx, ly));
    };
    int samples = 0, alike = 0;
    for (int ly = 10; ly < frame->h; ly += 20)
      for (int lx = 10; lx < frame->w; lx += 20) {
        ++samples;
        alike += alikeAt(lx, ly);
      }
    // The HUD's band along the top (score, coins, the pause button): the points of it that are not sky.
    const SDL_Color sky = PixelAt(frame, frame->w / 2, 4);
    const uint32_t skyRgb = static_cast<uint32_t>(sky.r) << 16 | static_cast<uint32_t>(sky.g) << 8 | sky.b;
    int hudSamples = 0, hudAlike = 0;
    for (int ly = 2; ly < 100; ly += 4)
      for (int lx = 2; lx < frame->w; lx += 4) {
        if (Near(skyRgb, PixelAt(frame, lx, ly))) continue;
        ++hudSamples;
        hudAlike += alikeAt(lx, ly);
      }
    EXPECT_GT(hudSamples, 200) << "the HUD shows";
    SDL_FreeSurface(frame);
    EXPECT_GT(alike, samples * 9 / 10) << "of " << samples << " points, in a " << w << "x" << h << " window";
    EXPECT_GT(hudAlike, hudSamples * 9 / 10) << "of " << hudSamples << " points along the top";
  }
}

}  // namespace
}  // namespace Pellmora
