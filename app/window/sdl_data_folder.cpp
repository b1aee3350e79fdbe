// Where the desktop keeps the player's progress: SDL names the user's data folder.
#include <SDL.h>

#include <cstdio>
#include <system_error>

#include "app/front/progress.h"

namespace Pellmora {

// A given folder that cannot be made yields no folder at all, rather than falling back to the
// user's own.
std::optional<std::filesystem::path> Progress::Folder(const std::string& dataDir) {
  if (!dataDir.empty()) {
    // The error_code form reports failure without throwing; a folder that already exists is no
    // error.
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) {
      std::fprintf(stderr, "pellmora: cannot make the data folder %s (%s); progress is not kept\n", dataDir.c_str(),
                   ec.message().c_str());
      return std::nullopt;
    }
    return std::filesystem::path(dataDir);
  }
  char* path = SDL_GetPrefPath("", "Pellmora");
  if (!path) {
    std::fprintf(stderr, "pellmora: no data folder (%s); progress is not kept\n", SDL_GetError());
    return std::nullopt;
  }
  std::filesystem::path folder(path);
  // SDL allocated the string, so SDL_free releases it, after the path has taken its copy.
  SDL_free(path);
  return folder;
}

}  // namespace Pellmora
