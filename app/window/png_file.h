#pragma once
// Writing a PNG file (a screenshot, the icon). SDL_image is loaded the first time one is written rather
// than with the program: its libraries (PNG, JPEG, TIFF, WebP and what they need) would add some
// milliseconds of loading to every start before the first frame, for a file most runs never write.
#include <SDL.h>

#include <string>

namespace Pellmora {

// Writes `surface` to `path` as PNG. False, with the reason in `why`, when it cannot.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace Pellmora
