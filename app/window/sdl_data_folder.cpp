// Where the desktop keeps the player's progress: SDL names the user's data folder.
#include <SDL.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "app/front/progress/progress.h"

namespace Pellmora {

namespace {

namespace fs = std::filesystem;

// ~/.local/share/Pellmora/, made as SDL makes its folders (each missing one for the user alone).
std::optional<fs::path> DefaultDataFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    std::fprintf(stderr, "pellmora: no data folder (HOME is not set); progress is not kept\n");
    return std::nullopt;
  }
  const fs::path folder = fs::path(home) / ".local" / "share" / "Pellmora";
  fs::path made;
  for (const fs::path& part : folder) {
    made /= part;
    if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
      std::fprintf(stderr, "pellmora: cannot make the data folder %s (%s); progress is not kept\n", made.c_str(),
                   std::strerror(errno));
      return std::nullopt;
    }
  }
  return folder;
}

}  // namespace

std::optional<std::filesystem::path> Progress::Folder(const std::string& dataDir) {
  if (!dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "pellmora: cannot make the data folder %s (%s); progress is not kept\n", dataDir.c_str(),
                   ec.message().c_str());
      return std::nullopt;
    }
    return std::filesystem::path(dataDir);
  }
  // SDL takes XDG_DATA_HOME as it is. By the XDG rules an empty value is as good as none, and one that
  // is not an absolute path is to be ignored: it would put the save wherever the game was started from.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] != '/') {
    if (*xdg) std::fprintf(stderr, "pellmora: XDG_DATA_HOME (%s) is not an absolute path, so it is ignored\n", xdg);
    return DefaultDataFolder();
  }
  char* path = SDL_GetPrefPath("", "Pellmora");
  if (!path) {
    std::fprintf(stderr, "pellmora: no data folder (%s); progress is not kept\n", SDL_GetError());
    return std::nullopt;
  }
  std::filesystem::path folder(path);
  SDL_free(path);
  return folder;
}

}  // namespace Pellmora
