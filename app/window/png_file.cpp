#include "app/window/png_file.h"

namespace Pellmora {

namespace {

using SavePng = int (*)(SDL_Surface*, const char*);

// SDL_image's writer, loaded once; null (the reason in `why`) when the library is not there.
SavePng Writer(ReadError& why) {
  static void* library = nullptr;
  static SavePng save = nullptr;
  if (save) return save;
  for (const char* name : {"libSDL2_image-2.0.so.0", "libSDL2_image.so"}) {
    library = SDL_LoadObject(name);
    if (library) break;
  }
  if (!library) {
    why = ReadError::Because(std::string("cannot load SDL_image (") + SDL_GetError() + ")");
    return nullptr;
  }
  save = reinterpret_cast<SavePng>(SDL_LoadFunction(library, "IMG_SavePNG"));
  if (!save) why = ReadError::Because(std::string("SDL_image has no PNG writer (") + SDL_GetError() + ")");
  return save;
}

}  // namespace

ReadError WritePng(SDL_Surface* surface, const std::string& path) {
  ReadError why;
  const SavePng save = Writer(why);
  if (!save) return why;
  if (save(surface, path.c_str()) == 0) return {};
  return ReadError::Because(SDL_GetError());  // SDL_image reports through SDL's own error
}

}  // namespace Pellmora
