/*
 * Talks to the X server over SDL's own display connection, with functions looked up at run time.
 * The constructor either finds every function and records the display and window, or leaves
 * `calls` null. Both methods test that pointer first and return false without it.
 */
#include "app/window/bare_x11.h"

#include <SDL_syswm.h>

#include <string_view>

namespace Pellmora {

#if defined(SDL_VIDEO_DRIVER_X11)

// The few Xlib calls needed, looked up by name in the library SDL has loaded, so the game links no X
// library of its own and runs where there is none.
struct BareX11::Calls {
  Window (*defaultRoot)(Display*);
  Atom (*internAtom)(Display*, const char*, Bool);
  int (*getProperty)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*, unsigned long*,
                     unsigned char**);
  int (*free)(void*);
  int (*moveResize)(Display*, Window, int, int, unsigned, unsigned);
  int (*raise)(Display*, Window);
  int (*sync)(Display*, Bool);
};

namespace {
// F is deduced from the field passed in, so each address is cast to the signature declared in
// Calls.
template <typename F>
bool Find(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(SDL_LoadFunction(library, name));
  return f != nullptr;
}
}  // namespace

BareX11::BareX11(SDL_Window* window) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!window || !driver || std::string_view(driver) != "x11") return;
  SDL_SysWMinfo info;
  // SDL reads the version from the caller to check the structure's layout, so it is filled in
  // before the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  library = SDL_LoadObject("libX11.so.6");
  if (!library) {
    SDL_ClearError();
    return;
  }
  auto* c = new Calls{};
  if (Find(library, "XDefaultRootWindow", c->defaultRoot) && Find(library, "XInternAtom", c->internAtom) &&
      Find(library, "XGetWindowProperty", c->getProperty) && Find(library, "XFree", c->free) &&
      Find(library, "XMoveResizeWindow", c->moveResize) && Find(library, "XRaiseWindow", c->raise) &&
      Find(library, "XSync", c->sync)) {
    calls = c;
    display = info.info.x11.display;
    xwindow = info.info.x11.window;
  } else {
    delete c;
    // Clears the failed lookup's message, so a later SDL_GetError does not report it. The library
    // stays loaded until the destructor.
    SDL_ClearError();
  }
}

BareX11::~BareX11() {
  delete calls;
  if (library) SDL_UnloadObject(library);
}

bool BareX11::NoWindowManager() const {
  if (!calls) return false;
  auto* d = static_cast<Display*>(display);
  // True asks for the atom only if it already exists, so the question does not create the name
  // itself.
  const Atom check = calls->internAtom(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return true;  // no client ever named it: no window manager has run
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  // One item is enough to tell. When the root window lacks the property, the call still succeeds
  // but leaves the type None and no items, hence the three tests below.
  const int got = calls->getProperty(d, calls->defaultRoot(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                                     &after, &value);
  const bool present = got == Success && type == XA_WINDOW && items > 0;
  // Xlib allocated the value, so it goes back through XFree.
  if (value) calls->free(value);
  return !present;
}

bool BareX11::Place(const SDL_Rect& where) const {
  // X rejects a zero size, and a negative one would become huge when cast to unsigned.
  if (!calls || where.w <= 0 || where.h <= 0) return false;
  auto* d = static_cast<Display*>(display);
  calls->moveResize(d, xwindow, where.x, where.y, static_cast<unsigned>(where.w), static_cast<unsigned>(where.h));
  calls->raise(d, xwindow);
  // False keeps the queued events, which SDL still has to read.
  calls->sync(d, False);  // done by the server before the next frame is laid out
  return true;
}

#else

// Built without SDL's X11 driver, the class keeps its interface and both methods answer false.
struct BareX11::Calls {};
BareX11::BareX11(SDL_Window*) {}
BareX11::~BareX11() = default;
bool BareX11::NoWindowManager() const { return false; }
bool BareX11::Place(const SDL_Rect&) const { return false; }

#endif

}  // namespace Pellmora
