#include "app/window/sdl_input.h"

namespace Pellmora {

namespace {

void Tap(FrameInput& in, Pt at) {
  if (in.tap) return;  // the first tap of the loop is the one that counts
  in.tap = true;
  in.tapAt = at;
}

// The window hidden, minimised or out of focus suspends play; shown or focused again, it comes back.
void WindowChange(Uint8 event, FrameInput& in) {
  if (event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_HIDDEN ||
      event == SDL_WINDOWEVENT_MINIMIZED)
    in.suspend = true;
  // Coming back within the same batch cancels it: a new window is hidden and shown again while it
  // is mapped, before the player has seen anything.
  if (!in.background && (event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                         event == SDL_WINDOWEVENT_RESTORED))
    in.suspend = false;
  if (event == SDL_WINDOWEVENT_SHOWN || event == SDL_WINDOWEVENT_FOCUS_GAINED ||
      event == SDL_WINDOWEVENT_RESTORED)
    in.comeBack = true;
}

// A pad: any face button confirms, START pauses, the cross moves the focus.
void ControllerButton(Uint8 button, FrameInput& in) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
      in.confirm = true;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      in.pauseKey = true;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      in.focusStep = -1;
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      in.focusStep = 1;
      break;
    default:
      break;
  }
}

// A key pressed (not held): space dashes; the rest are the menus' and the window's.
void Key(SDL_Keycode key, FrameInput& in) {
  switch (key) {
    case SDLK_SPACE:
      in.space = true;
      break;
    case SDLK_ESCAPE:
    case SDLK_p:
      in.pauseKey = true;
      break;
    case SDLK_m:
      in.muteKey = true;
      break;
    case SDLK_F11:
      in.fullScreenKey = true;
      break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_r:
      in.restartKey = true;
      break;
    case SDLK_LEFT:
      in.pickStep = -1;
      break;
    case SDLK_RIGHT:
      in.pickStep = 1;
      break;
    case SDLK_1:
    case SDLK_2:
    case SDLK_3:
      in.modeKey = static_cast<int>(key - SDLK_1);
      break;
    default:
      break;
  }
}

}  // namespace

void GatherInput(const SDL_Event& e, float logicalWidth, float logicalHeight, FrameInput& in) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      in.quit = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
      in.suspend = true;
      in.background = true;
      break;
    case SDL_WINDOWEVENT:
      WindowChange(e.window.event, in);
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // a touch's copy: the finger event counted it
      if (e.button.button == SDL_BUTTON_LEFT)
        Tap(in, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
      break;
    case SDL_FINGERDOWN:
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse's copy
      Tap(in, {e.tfinger.x * logicalWidth, e.tfinger.y * logicalHeight});
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      ControllerButton(e.cbutton.button, in);
      break;
    case SDL_KEYDOWN:
      if (!e.key.repeat) Key(e.key.keysym.sym, in);
      break;
    default:
      break;
  }
}

}  // namespace Pellmora
