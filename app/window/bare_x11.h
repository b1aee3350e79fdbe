#pragma once
// A full-screen request on an X display without a window manager: nothing carries it out, yet SDL reports
// the window at the display's size, and every frame is laid out for a window that is not there (the
// picture runs past the real window, taking the HUD with it). These look at the X server itself, through
// the libX11 that SDL's own X11 driver has loaded, and do what a window manager would. On any other video
// driver, or without libX11, they do nothing and say so.
#include <SDL.h>

namespace Pellmora {

class BareX11 {
 public:
  explicit BareX11(SDL_Window* window);
  ~BareX11();
  BareX11(const BareX11&) = delete;
  BareX11& operator=(const BareX11&) = delete;

  // True on an X display where no window manager runs (none has set _NET_SUPPORTING_WM_CHECK).
  bool NoWindowManager() const;
  // Moves and resizes the X window itself, and waits until the server has done it.
  bool Place(const SDL_Rect& where) const;

 private:
  struct Calls;
  void* library = nullptr;
  Calls* calls = nullptr;
  void* display = nullptr;
  unsigned long xwindow = 0;
};

}  // namespace Pellmora
