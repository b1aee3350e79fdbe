/*
 * Reads the size and pixels of the X window beneath an SDL window through Xlib. Both readers first
 * get their handles from XHandles, and the pixel reader calls the size reader before it fetches
 * the image. Failures come back as non-empty text. Without PELLMORA_TEST_X11, stubs keep the same
 * functions and report failure.
 */
#include "tests/window/x_window_image.h"

#ifdef PELLMORA_TEST_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace Pellmora::Testing {

#ifdef PELLMORA_TEST_X11

namespace {

std::string XHandles(SDL_Window* window, Display*& display, ::Window& xwindow) {
  SDL_SysWMinfo info;
  // SDL requires the version to be filled in before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return std::string("no window manager info: ") + SDL_GetError();
  // The info is a union, so its x11 member is valid only for this subsystem.
  if (info.subsystem != SDL_SYSWM_X11) return "not an X11 window";
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return "";
}

// Counts the zero bits below the mask's lowest set bit: 0xff00 gives 8. A zero mask gives 0
// instead of looping forever.
int Shift(unsigned long mask) {
  int s = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++s;
  }
  return s;
}

}  // namespace

bool CanReadXWindows() { return true; }

std::string XWindowSize(SDL_Window* window, int& width, int& height) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (std::string why = XHandles(window, display, xwindow); !why.empty()) return why;
  // Waits until the server has processed earlier requests; False keeps queued events for SDL.
  XSync(display, False);
  XWindowAttributes a{};
  if (!XGetWindowAttributes(display, xwindow, &a)) return "XGetWindowAttributes failed";
  width = a.width;
  height = a.height;
  return "";
}

std::string ReadXWindow(SDL_Window* window, XWindowImage& image) {
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (std::string why = XHandles(window, display, xwindow); !why.empty()) return why;
  int w = 0, h = 0;
  // XGetImage needs a rectangle inside the window, so the size comes from the server.
  if (std::string why = XWindowSize(window, w, h); !why.empty()) return why;
  XImage* x = XGetImage(display, xwindow, 0, 0, static_cast<unsigned>(w), static_cast<unsigned>(h), AllPlanes, ZPixmap);
  if (!x) return "XGetImage failed";
  const int rs = Shift(x->red_mask), gs = Shift(x->green_mask), bs = Shift(x->blue_mask);
  // Written only once the fetch succeeded, so a failure leaves the caller's image untouched.
  image.width = w;
  image.height = h;
  image.rgb.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  for (int y = 0; y < h; ++y)
    for (int px = 0; px < w; ++px) {
      const unsigned long p = XGetPixel(x, px, y);
      // With red mask 0xff0000, pixel 0x123456 gives 0x120000, shifted by 16 to 0x12.
      const uint32_t r = static_cast<uint32_t>((p & x->red_mask) >> rs) & 0xff;
      const uint32_t g = static_cast<uint32_t>((p & x->green_mask) >> gs) & 0xff;
      const uint32_t b = static_cast<uint32_t>((p & x->blue_mask) >> bs) & 0xff;
      image.rgb[static_cast<std::size_t>(y * w + px)] = r << 16 | g << 8 | b;
    }
  XDestroyImage(x);
  return "";
}

#else

bool CanReadXWindows() { return false; }
std::string XWindowSize(SDL_Window*, int&, int&) { return "built without libX11"; }
std::string ReadXWindow(SDL_Window*, XWindowImage&) { return "built without libX11"; }

#endif

}  // namespace Pellmora::Testing
