// The layers the code holds to (docs/architecture.md): an include points down a layer or stays in its own
// (app/web -> app/main -> app/window -> app/front -> app/tools -> app/run -> scene -> gameplay ->
// platform/services -> platform/files -> platform/engine; server over app/tools), never up; the build
// holds the same (a layer's target reaches only the layers under it: tests/tools/layer_build_test.sh);
// the folders of one layer include each other without a circle; SDL is included in app/window alone and emscripten's headers in
// app/web alone, and neither front end's files are included by the other or by the front end they share
// (app/front); the server reaches the app through the headless runner (app/run) and the replay tools
// (app/tools) alone, and its libraries (HTTP, SQLite, PostgreSQL) are included in server/ alone (HTTP in the desktop's board client too). Every #include of the source tree is read, so a new file is held to this without being
// listed anywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Pellmora::Testing {
namespace {

namespace fs = std::filesystem;

struct Include {
  std::string from;  // the including file, from the source root
  std::string to;    // what it includes: a path from the source root, or a system header
  int line = 0;
  bool angled = false;
};

// Low first, as the build links them (CMakeLists.txt); a file belongs to the first layer whose folder
// starts its path. The desktop window and the page are side by side (FrontEndLeaks): the page reads its
// address through the command line (app/main), which reads the window's flag rows.
const std::vector<std::string> kLayers{"platform/engine/", "platform/files/", "platform/services/", "gameplay/",
                                       "scene/",           "app/run/",        "app/tools/",         "app/front/",
                                       "app/window/",      "app/main/",       "app/web/",           "server/"};

int LayerOf(const std::string& path) {
  for (std::size_t i = 0; i < kLayers.size(); ++i)
    if (path.starts_with(kLayers[i])) return static_cast<int>(i);
  return -1;
}

std::string FolderOf(const std::string& path) { return fs::path(path).parent_path().generic_string(); }

std::vector<Include> ReadIncludes(const fs::path& root) {
  std::vector<Include> all;
  for (const char* top : {"platform", "gameplay", "scene", "app", "server"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
      const std::string from = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string text;
      for (int line = 1; std::getline(in, text); ++line) {
        const auto start = text.find_first_not_of(" \t");
        if (start == std::string::npos || text.compare(start, 8, "#include") != 0) continue;
        const auto open = text.find_first_of("\"<", start + 8);
        if (open == std::string::npos) continue;
        const auto close = text.find(text[open] == '"' ? '"' : '>', open + 1);
        if (close == std::string::npos) continue;
        all.push_back({from, text.substr(open + 1, close - open - 1), line, text[open] == '<'});
      }
    }
  }
  return all;
}

std::string Where(const Include& i) { return i.from + ":" + std::to_string(i.line) + " includes " + i.to; }

// Every include that points to a higher layer than the file's own.
std::vector<std::string> UpArrows(const std::vector<Include>& includes) {
  std::vector<std::string> up;
  for (const Include& i : includes) {
    const int from = LayerOf(i.from), to = LayerOf(i.to);
    if (!i.angled && from >= 0 && to > from) up.push_back(Where(i));
  }
  return up;
}

// A circle among the folders, as the list of folders round it (the first again at the end), or empty.
std::vector<std::string> FindCircle(const std::map<std::string, std::set<std::string>>& edges) {
  enum Mark { kNew, kOnPath, kDone };
  std::map<std::string, Mark> mark;
  std::vector<std::string> path;
  std::vector<std::string> circle;
  auto visit = [&](auto& self, const std::string& folder) -> bool {
    mark[folder] = kOnPath;
    path.push_back(folder);
    if (auto it = edges.find(folder); it != edges.end()) {
      for (const std::string& next : it->second) {
        if (mark[next] == kOnPath) {
          circle.assign(std::find(path.begin(), path.end(), next), path.end());
          circle.push_back(next);
          return true;
        }
        if (mark[next] == kNew && self(self, next)) return true;
      }
    }
    path.pop_back();
    mark[folder] = kDone;
    return false;
  };
  for (const auto& [folder, targets] : edges)
    if (mark[folder] == kNew && visit(visit, folder)) return circle;
  return {};
}

std::map<std::string, std::set<std::string>> FolderEdges(const std::vector<Include>& includes) {
  std::map<std::string, std::set<std::string>> edges;
  for (const Include& i : includes) {
    if (i.angled || LayerOf(i.to) < 0 || LayerOf(i.to) != LayerOf(i.from)) continue;
    const std::string from = FolderOf(i.from), to = FolderOf(i.to);
    if (from != to) edges[from].insert(to);
  }
  return edges;
}

// The two front ends: the system headers that only their own folder includes, SDL on the desktop and
// emscripten's (its HTML5 events, WebGL) in the page. Their own files are included by their folder and by
// the program's entry (app/main), never by each other nor by the front end they share.
struct FrontEnd {
  std::string folder;
  std::vector<std::string> headers;  // prefixes of the system headers it alone includes
};
const std::vector<FrontEnd> kFrontEnds{{"app/window/", {"SDL"}}, {"app/web/", {"emscripten", "GLES"}}};

// Every include that takes a front end's system header, or one of its files, outside where it belongs.
std::vector<std::string> FrontEndLeaks(const std::vector<Include>& includes) {
  std::vector<std::string> leaks;
  for (const Include& i : includes) {
    for (const FrontEnd& end : kFrontEnds) {
      if (i.from.starts_with(end.folder)) continue;
      const bool header = i.angled && std::any_of(end.headers.begin(), end.headers.end(),
                                                  [&](const std::string& h) { return i.to.starts_with(h); });
      const bool file = !i.angled && i.to.starts_with(end.folder) && !i.from.starts_with("app/main/");
      if (header || file) leaks.push_back(Where(i) + " (" + end.folder + " alone)");
    }
  }
  return leaks;
}

// The server plays runs headless: of the app it includes the runner and the replay tools, never a front
// end or the game's command line; and the libraries it serves and keeps runs with stay in its folder.
const std::vector<std::string> kServerReaches{"app/run/", "app/tools/"};
const std::vector<std::string> kServerHeaders{"httplib", "sqlite3", "pqxx/", "libpq"};

std::vector<std::string> ServerLeaks(const std::vector<Include>& includes) {
  std::vector<std::string> leaks;
  for (const Include& i : includes) {
    const bool fromServer = i.from.starts_with("server/");
    const auto starts = [&](const std::vector<std::string>& list) {
      return std::any_of(list.begin(), list.end(), [&](const std::string& p) { return i.to.starts_with(p); });
    };
    if (fromServer && !i.angled && i.to.starts_with("app/") && !starts(kServerReaches))
      leaks.push_back(Where(i) + " (the server reaches app/run and app/tools alone)");
    // The desktop's board client speaks HTTP too; the databases stay the server's.
    const bool desktopHttp = i.from.starts_with("app/window/") && i.to.starts_with("httplib");
    if (!fromServer && !desktopHttp && i.angled && starts(kServerHeaders)) leaks.push_back(Where(i) + " (server/ alone)");
  }
  return leaks;
}

std::string Join(const std::vector<std::string>& lines, const char* between) {
  std::string s;
  for (const std::string& l : lines) s += (s.empty() ? "" : between) + l;
  return s;
}

// The checks themselves, on includes made up for the purpose: each fault is found, and named.
TEST(Layers, TheChecksFindAnArrowUpAndACircle) {
  const std::vector<Include> made{
      {"platform/engine/engine.cpp", "platform/services/score_keeper.h", 3},  // up
      {"gameplay/player/player_motion.cpp", "platform/engine/engine.h", 4},   // down
      {"scene/scene_builder.cpp", "scene/look.h", 5},                         // within
      {"platform/engine/render.h", "SDL.h", 6, true},                         // not ours
      {"gameplay/flow/a.cpp", "gameplay/player/b.h", 7},
      {"gameplay/player/b.cpp", "gameplay/pickups/c.h", 8},
      {"gameplay/pickups/c.cpp", "gameplay/flow/a.h", 9},
      {"gameplay/targets/d.cpp", "gameplay/flow/a.h", 10},
      {"app/run/runner.cpp", "app/front/draw/canvas.h", 11},                 // up, inside app/
      {"app/front/draw/canvas.cpp", "app/run/options.h", 12},                // down
      {"platform/files/input_file.cpp", "platform/services/save_data.h", 13},  // up
  };
  EXPECT_EQ(UpArrows(made), (std::vector<std::string>{
                                "platform/engine/engine.cpp:3 includes platform/services/score_keeper.h",
                                "app/run/runner.cpp:11 includes app/front/draw/canvas.h",
                                "platform/files/input_file.cpp:13 includes platform/services/save_data.h",
                            }));
  EXPECT_EQ(FindCircle(FolderEdges(made)),
            (std::vector<std::string>{"gameplay/flow", "gameplay/player", "gameplay/pickups", "gameplay/flow"}));
  EXPECT_TRUE(FindCircle(FolderEdges({made[4], made[5], made[7]})).empty()) << "a chain is no circle";
}

TEST(Layers, TheChecksFindAFrontEndOutOfItsFolder) {
  const std::vector<Include> made{
      {"app/front/draw/canvas.h", "SDL.h", 3, true},                    // SDL in the shared front end
      {"app/web/web_app.cpp", "SDL_events.h", 4, true},            // SDL in the page
      {"app/window/sdl_input.cpp", "emscripten/html5.h", 5, true},  // the page's header on the desktop
      {"app/front/screens/screen.cpp", "GLES2/gl2.h", 6, true},            // WebGL in the shared front end
      {"app/web/web_app.h", "app/window/window_app.h", 7},         // one front end in the other
      {"app/front/session/play_session.h", "app/web/web_app.h", 8},        // a front end in the shared one
      {"app/window/sdl_drawing.cpp", "SDL.h", 9, true},            // where each belongs
      {"app/web/web_main.cpp", "emscripten.h", 10, true},
      {"app/main/main.cpp", "app/window/window_app.h", 11},
      {"app/web/web_app.h", "app/front/draw/canvas.h", 12},
  };
  EXPECT_EQ(FrontEndLeaks(made), (std::vector<std::string>{
                                     "app/front/draw/canvas.h:3 includes SDL.h (app/window/ alone)",
                                     "app/web/web_app.cpp:4 includes SDL_events.h (app/window/ alone)",
                                     "app/window/sdl_input.cpp:5 includes emscripten/html5.h (app/web/ alone)",
                                     "app/front/screens/screen.cpp:6 includes GLES2/gl2.h (app/web/ alone)",
                                     "app/web/web_app.h:7 includes app/window/window_app.h (app/window/ alone)",
                                     "app/front/session/play_session.h:8 includes app/web/web_app.h (app/web/ alone)",
                                 }));
}

TEST(Layers, TheChecksFindTheServerOutOfItsPlace) {
  const std::vector<Include> made{
      {"app/tools/replay.cpp", "server/run_check.h", 3},           // the app on the server
      {"server/board_api.cpp", "app/front/draw/canvas.h", 4},           // a front end in the server
      {"server/main.cpp", "app/main/command_line.h", 5},           // the game's command line
      {"app/run/runner.cpp", "httplib.h", 6, true},                // the server's libraries elsewhere
      {"scene/scene_file.cpp", "pqxx/pqxx", 7, true},
      {"server/run_check.cpp", "app/run/runner.h", 8},             // where it belongs
      {"server/replay_worker.cpp", "app/tools/replay.h", 9},
      {"server/sqlite_run_store.cpp", "sqlite3.h", 10, true},
      {"server/run_check.cpp", "gameplay/flow/game_manager.h", 11},
  };
  EXPECT_EQ(UpArrows(made), std::vector<std::string>{"app/tools/replay.cpp:3 includes server/run_check.h"});
  EXPECT_EQ(ServerLeaks(made), (std::vector<std::string>{
                                   "server/board_api.cpp:4 includes app/front/draw/canvas.h (the server reaches app/run "
                                   "and app/tools alone)",
                                   "server/main.cpp:5 includes app/main/command_line.h (the server reaches app/run "
                                   "and app/tools alone)",
                                   "app/run/runner.cpp:6 includes httplib.h (server/ alone)",
                                   "scene/scene_file.cpp:7 includes pqxx/pqxx (server/ alone)",
                               }));
}

class SourceTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { includes = new std::vector<Include>(ReadIncludes(PELLMORA_SOURCE_DIR)); }
  static void TearDownTestSuite() { delete includes; }
  static inline std::vector<Include>* includes = nullptr;
};

TEST_F(SourceTree, NoIncludeRunsUpALayer) {
  ASSERT_GT(includes->size(), 300u) << "the source tree was not found at " << PELLMORA_SOURCE_DIR;
  const std::vector<std::string> up = UpArrows(*includes);
  EXPECT_TRUE(up.empty()) << Join(up, "\n");
}

TEST_F(SourceTree, NoCircleBetweenTheFoldersOfALayer) {
  const std::vector<std::string> circle = FindCircle(FolderEdges(*includes));
  EXPECT_TRUE(circle.empty()) << "the folders include each other round " << Join(circle, " -> ");
}

TEST_F(SourceTree, TheServerStaysOnItsSide) {
  const std::vector<std::string> leaks = ServerLeaks(*includes);
  EXPECT_TRUE(leaks.empty()) << Join(leaks, "\n");
}

TEST_F(SourceTree, EachFrontEndStaysInItsFolder) {
  const std::vector<std::string> leaks = FrontEndLeaks(*includes);
  EXPECT_TRUE(leaks.empty()) << Join(leaks, "\n");
}

}  // namespace
}  // namespace Pellmora::Testing
