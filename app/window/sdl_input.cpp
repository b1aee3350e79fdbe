/*
 * Turns SDL events, one at a time, into marks on a FrameInput that the caller keeps until its next
 * tick, as WindowApp does with its pending input. Several events can therefore land in the same
 * FrameInput, and their order matters: the first tap keeps its place, while a later window event
 * can undo an earlier suspend. Pad buttons and keys are looked up here, and PressPadButton and
 * PressKey apply them.
 */
#include "app/window/sdl_input.h"

#include "app/front/input/key_table.h"
#include "app/front/input/pad_buttons.h"

namespace Pellmora {

namespace {
// Buttons are named by their place on the pad, A being the south one; a button not listed still
// reaches PressPadButton, as Other.
PadButton PadButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return PadButton::Other;
  }
}

void Tap(FrameInput& in, Pt at) {
  if (in.tap) return;  // the first tap of the loop is the one that counts
  in.tap = true;
  in.tapAt = at;
}
}  // namespace

void GatherInput(const SDL_Event& e, float logicalWidth, float logicalHeight, FrameInput& in, bool typingName) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      in.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      in.suspend = true;
      // Keeps the suspend in force: a shown, restored or focus event later in the same batch
      // cancels it only while this is unset.
      in.background = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
          e.window.event == SDL_WINDOWEVENT_MINIMIZED)
        in.suspend = true;
      // Coming back within the same batch cancels it: a new window is hidden and shown again while it
      // is mapped, before the player has seen anything.
      if (!in.background && (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                             e.window.event == SDL_WINDOWEVENT_RESTORED))
        in.suspend = false;
      if (e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        in.comeBack = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a touch's copy: the finger event counted it
      if (e.button.button == SDL_BUTTON_LEFT)
        Tap(in, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse's copy
      // SDL gives finger positions as fractions of the window, so 0.5 across a logical width of
      // 400 is 200; mouse positions are used as they come.
      Tap(in, {e.tfinger.x * logicalWidth, e.tfinger.y * logicalHeight});
      in.touch = true;
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      PressPadButton(PadButtonOf(e.cbutton.button), in);
      break;
    case SDL_KEYDOWN:
      // A key held down counts once, for typing as for commands.
      if (e.key.repeat) break;
      if (typingName) {
        // A zero means the key types nothing, so it goes on to the key table and still works as a
        // command while a name is being typed.
        if (const char c = DesktopTyped(SDL_GetKeyName(e.key.keysym.sym), (e.key.keysym.mod & KMOD_SHIFT) != 0)) {
          in.Type(c);
          break;
        }
      }
      if (const KeyRow* key = DesktopKey(SDL_GetKeyName(e.key.keysym.sym))) PressKey(key->does, in);
      break;
    default:
      break;
  }
}

}  // namespace Pellmora
