/*
 * Feeds hand-made SDL events to GatherInput and checks what they leave in a FrameInput: taps, key
 * intents, typed characters, and suspending. A FrameInput collects over many calls, so a check on
 * one event alone starts with a fresh one, while the tests of sequences reuse theirs. The page's
 * side comes from PageKey, PressKey and PageTyped, which are held against the same keys sent as
 * desktop events.
 */
#include "app/window/sdl_input.h"

#include <gtest/gtest.h>

#include "app/front/input/key_table.h"

namespace Pellmora {
namespace {

// SDL gives finger positions as fractions of the window, from 0 to 1, so GatherInput needs the
// window's size to place them. The default touch id only has to differ from SDL_MOUSE_TOUCHID.
SDL_Event Finger(float x, float y, SDL_TouchID touch = 7) {
  SDL_Event e{};
  e.type = SDL_FINGERDOWN;
  e.tfinger.touchId = touch;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Mouse positions are already in window coordinates, unlike a finger's. SDL_TOUCH_MOUSEID in which
// marks a click that SDL made from a touch.
SDL_Event Click(int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// The modifiers stay zero, which is no Shift; a test that needs Shift sets keysym.mod itself.
SDL_Event Key(SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = k;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// The finger lands at 0.25 * 1280 = 320 and 0.5 * 720 = 360. The copy comes second and at another
// place, so the test fails if it overwrites the finger's position.
TEST(FrameInput, ATouchAndItsMouseCopyAreOneTapAtTheFinger) {
  FrameInput in;
  GatherInput(Finger(0.25f, 0.5f), 1280, 720, in);
  GatherInput(Click(999, 999, SDL_TOUCH_MOUSEID), 1280, 720, in);
  EXPECT_TRUE(in.tap);
  EXPECT_FLOAT_EQ(in.tapAt.x, 320);
  EXPECT_FLOAT_EQ(in.tapAt.y, 360);
}

// A real right click is no copy, but it must not tap either.
TEST(FrameInput, CopiesAloneAreNoTap) {
  struct Case {
    const char* name;
    SDL_Event event;
  } cases[] = {
      {"mouse made from a touch", Click(10, 10, SDL_TOUCH_MOUSEID)},
      {"touch made from the mouse", Finger(0.1f, 0.1f, SDL_MOUSE_TOUCHID)},
      {"right button", Click(10, 10, 0, SDL_BUTTON_RIGHT)},
  };
  for (const Case& c : cases) {
    FrameInput in;
    GatherInput(c.event, 1280, 720, in);
    EXPECT_FALSE(in.tap) << c.name;
  }
}

TEST(FrameInput, KeysBecomeTheGamesIntents) {
  FrameInput in;
  // All the keys go into one FrameInput, so none may wipe out what an earlier one set.
  for (SDL_Keycode k : {SDLK_SPACE, SDLK_p, SDLK_m, SDLK_F11, SDLK_r, SDLK_RIGHT, SDLK_3, SDLK_d})
    GatherInput(Key(k), 1280, 720, in);
  EXPECT_TRUE(in.space);
  EXPECT_TRUE(in.pauseKey);
  EXPECT_TRUE(in.muteKey);
  EXPECT_TRUE(in.fullScreenKey);
  EXPECT_TRUE(in.restartKey);
  EXPECT_EQ(in.pickStep, 1);
  // Modes count from 0, so the 3 key gives 2; a negative value means that no mode key was pressed.
  EXPECT_EQ(in.modeKey, 2);
  EXPECT_TRUE(in.dailyKey);
  // A fresh one, since space is already set in the first.
  FrameInput held;
  GatherInput(Key(SDLK_SPACE, true), 1280, 720, held);  // a held key's repeats are not new presses
  EXPECT_FALSE(held.space);
}

// One key table for the window and the page: each key the page knows by its code does on the desktop
// what it does there; the page leaves the browser's own keys alone.
TEST(FrameInput, TheWindowsKeysAreThePagesKeys) {
  const struct {
    SDL_Keycode desktop;
    const char* page;
  } keys[] = {{SDLK_SPACE, "Space"},   {SDLK_ESCAPE, "Escape"},       {SDLK_p, "KeyP"},         {SDLK_m, "KeyM"},
              {SDLK_F11, "F11"},       {SDLK_f, "KeyF"},              {SDLK_RETURN, "Enter"},   {SDLK_KP_ENTER, "NumpadEnter"},
              {SDLK_r, "KeyR"},        {SDLK_LEFT, "ArrowLeft"},      {SDLK_RIGHT, "ArrowRight"}, {SDLK_1, "Digit1"},
              {SDLK_2, "Digit2"},      {SDLK_3, "Digit3"},            {SDLK_d, "KeyD"}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.page);
    const KeyRow* page = PageKey(k.page);
    // Stops here on a missing key, because page is dereferenced below.
    ASSERT_NE(page, nullptr);
    FrameInput fromDesktop, fromPage;
    GatherInput(Key(k.desktop), 1280, 720, fromDesktop);
    PressKey(page->does, fromPage);
    // Without this, a key ignored on both sides would pass, as two untouched inputs compare equal.
    EXPECT_TRUE(fromDesktop.AnyKey());
    EXPECT_EQ(fromDesktop.space, fromPage.space);
    EXPECT_EQ(fromDesktop.pauseKey, fromPage.pauseKey);
    EXPECT_EQ(fromDesktop.muteKey, fromPage.muteKey);
    EXPECT_EQ(fromDesktop.fullScreenKey, fromPage.fullScreenKey);
    EXPECT_EQ(fromDesktop.restartKey, fromPage.restartKey);
    EXPECT_EQ(fromDesktop.dailyKey, fromPage.dailyKey);
    EXPECT_EQ(fromDesktop.pickStep, fromPage.pickStep);
    EXPECT_EQ(fromDesktop.modeKey, fromPage.modeKey);
  }
  for (const char* browsers : {"F5", "KeyT", "Tab", "ControlLeft"}) EXPECT_EQ(PageKey(browsers), nullptr) << browsers;
  FrameInput other;
  GatherInput(Key(SDLK_t), 1280, 720, other);
  EXPECT_FALSE(other.AnyKey());
}

// While a name is typed, the keys that type into it (on the desktop and on the page alike) do only that;
// Enter and Escape still say OK and BACK, F11 still goes full screen.
TEST(FrameInput, WhileANameIsTypedTheKeysTypeIt) {
  // Letters type as capitals with or without Shift, while Shift turns minus into an underscore.
  // Backspace counts as a typed character, and 0 marks a key that types nothing.
  const struct {
    SDL_Keycode desktop;
    bool shift;
    const char* page;
    char typed;
  } keys[] = {{SDLK_a, false, "KeyA", 'A'},          {SDLK_m, false, "KeyM", 'M'},
              {SDLK_f, true, "KeyF", 'F'},           {SDLK_d, false, "KeyD", 'D'},
              {SDLK_3, false, "Digit3", '3'},        {SDLK_KP_7, false, "Numpad7", '7'},
              {SDLK_SPACE, false, "Space", ' '},     {SDLK_MINUS, false, "Minus", '-'},
              {SDLK_MINUS, true, "Minus", '_'},      {SDLK_KP_MINUS, true, "NumpadSubtract", '_'},
              {SDLK_BACKSPACE, false, "Backspace", '\b'},
              {SDLK_RETURN, false, "Enter", 0},      {SDLK_ESCAPE, false, "Escape", 0},
              {SDLK_F11, false, "F11", 0},           {SDLK_LEFT, false, "ArrowLeft", 0},
              {SDLK_TAB, false, "Tab", 0}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.page);
    SDL_Event e = Key(k.desktop);
    e.key.keysym.mod = k.shift ? KMOD_LSHIFT : KMOD_NONE;
    FrameInput typing, playing;
    // The same event is gathered twice; only the last argument, whether a name is being typed,
    // differs.
    GatherInput(e, 1280, 720, typing, true);
    GatherInput(e, 1280, 720, playing, false);
    EXPECT_EQ(PageTyped(k.page, k.shift), k.typed);
    EXPECT_EQ(typing.typedCount, k.typed ? 1u : 0u);
    if (k.typed) {
      EXPECT_EQ(typing.typed[0], k.typed);
      // M, for example, must give 'M' and leave muteKey alone, though in play it mutes.
      EXPECT_FALSE(typing.space || typing.muteKey || typing.fullScreenKey || typing.dailyKey || typing.modeKey >= 0);
    } else {  // what it does in play
      EXPECT_EQ(typing.restartKey, playing.restartKey);
      EXPECT_EQ(typing.pauseKey, playing.pauseKey);
      EXPECT_EQ(typing.fullScreenKey, playing.fullScreenKey);
      EXPECT_EQ(typing.pickStep, playing.pickStep);
    }
    EXPECT_EQ(playing.typedCount, 0u) << "in play no key types";
  }
  FrameInput many;  // more than a loop keeps: the first ones
  // SDL's letter keycodes run in order, so these are A to L. If typed had room for 8, its last
  // entry would be 'H', which is 'A' + 8 - 1; keeping the latest keys instead would end in 'L'.
  for (int i = 0; i < 12; ++i) GatherInput(Key(SDLK_a + i), 1280, 720, many, true);
  EXPECT_EQ(many.typedCount, many.typed.size());
  EXPECT_EQ(many.typed.back(), 'A' + static_cast<int>(many.typed.size()) - 1);
}

TEST(FrameInput, LeavingTheWindowSuspends) {
  // Each of these events is enough by itself to suspend, but none of them marks the app as in the
  // background.
  for (Uint8 w : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = w;
    FrameInput in;
    GatherInput(e, 1280, 720, in);
    EXPECT_TRUE(in.suspend) << int(w);
    EXPECT_FALSE(in.background);
  }
  // A new window is hidden and shown again while it is mapped: no pause for that.
  FrameInput mapped;
  // HIDDEN alone would suspend, as checked above, so the events around it in the same FrameInput
  // have to cancel that.
  for (Uint8 w : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = w;
    GatherInput(e, 1280, 720, mapped);
  }
  EXPECT_FALSE(mapped.suspend);
  // Going to the background is an app event, not a window event, and it sets both flags.
  SDL_Event bg{};
  bg.type = SDL_APP_WILLENTERBACKGROUND;
  FrameInput in;
  GatherInput(bg, 1280, 720, in);
  EXPECT_TRUE(in.suspend);
  EXPECT_TRUE(in.background);
}

}  // namespace
}  // namespace Pellmora
