#pragma once
// What the X server itself shows of an SDL window: its real size and its pixels, read past SDL, which
// may believe the window is a size it is not (a full-screen request that no window manager carried out).
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Pellmora::Testing {

struct XWindowImage {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;  // 0xRRGGBB, row by row
  uint32_t At(int x, int y) const { return rgb[static_cast<std::size_t>(y * width + x)]; }
};

// Whether this build can read X windows (it was linked with libX11).
bool CanReadXWindows();
// The window's size as the X server has it, after every request sent so far took effect. Empty on failure.
std::string XWindowSize(SDL_Window* window, int& width, int& height);
// The window's pixels as the X server holds them. Empty on success, otherwise what went wrong.
std::string ReadXWindow(SDL_Window* window, XWindowImage& image);

}  // namespace Pellmora::Testing
