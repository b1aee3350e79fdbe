#pragma once
// Writing a PNG file (a screenshot, the icon). SDL_image is loaded the first time one is written rather
// than with the program: its libraries (PNG, JPEG, TIFF, WebP and what they need) would add some
// milliseconds of loading to every start before the first frame, for a file most runs never write.
#include <SDL.h>

#include <string>

#include "platform/files/read_error.h"

namespace Pellmora {

// Writes `surface` to `path` as PNG; the error says why it could not (the caller names the file).
ReadError WritePng(SDL_Surface* surface, const std::string& path);

}  // namespace Pellmora
