#pragma once
// The front end's own colours: the Okabe-Ito set, which stays distinct for the common kinds of colour
// blindness, plus a few neutrals for text and panels. Hazards and pickups differ in shape as well.
#include <SDL.h>

#include "platform/engine/math.h"

namespace Pellmora::Palette {

inline constexpr SDL_Color kBlack{0, 0, 0, 255};
inline constexpr SDL_Color kOrange{230, 159, 0, 255};
inline constexpr SDL_Color kSkyBlue{86, 180, 233, 255};
inline constexpr SDL_Color kBluishGreen{0, 158, 115, 255};
inline constexpr SDL_Color kYellow{240, 228, 66, 255};
inline constexpr SDL_Color kBlue{0, 114, 178, 255};
inline constexpr SDL_Color kVermillion{213, 94, 0, 255};
inline constexpr SDL_Color kReddishPurple{204, 121, 167, 255};

inline constexpr SDL_Color kWhite{255, 255, 255, 255};
inline constexpr SDL_Color kInk{24, 28, 36, 255};         // text on light panels
inline constexpr SDL_Color kPanel{250, 248, 240, 235};    // button and card faces
inline constexpr SDL_Color kShade{10, 14, 24, 150};       // dims the scene behind a screen

inline SDL_Color WithAlpha(SDL_Color c, Uint8 a) { return {c.r, c.g, c.b, a}; }

inline Uint8 ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(v * 255.0f + 0.5f);
}

inline SDL_Color ToSdl(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// A look's colour under a sprite's tint: channel by channel, as a tint multiplies.
inline SDL_Color Tinted(const Color& fill, const Color& tint) {
  return {ToByte(fill.r * tint.r), ToByte(fill.g * tint.g), ToByte(fill.b * tint.b), ToByte(fill.a * tint.a)};
}

// Lighter (t > 0, toward white) or darker (t < 0, toward black), alpha kept.
inline SDL_Color Shade(SDL_Color c, float t) {
  auto mix = [t](Uint8 v) {
    float f = static_cast<float>(v);
    f = t >= 0 ? f + (255.0f - f) * t : f * (1.0f + t);
    return static_cast<Uint8>(f < 0 ? 0 : (f > 255 ? 255 : f));
  };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

inline SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  auto m = [t](Uint8 x, Uint8 y) { return static_cast<Uint8>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace Pellmora::Palette
