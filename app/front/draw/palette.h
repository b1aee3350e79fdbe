#pragma once
// The front end's own colours: the Okabe-Ito set, which stays distinct for the common kinds of colour
// blindness, plus a few neutrals for text and panels. Hazards and pickups differ in shape as well.
#include <cstdint>

#include "app/front/draw/canvas.h"
#include "platform/engine/math.h"

namespace Pellmora::Palette {

inline constexpr Rgba kBlack{0, 0, 0, 255};
inline constexpr Rgba kOrange{230, 159, 0, 255};
inline constexpr Rgba kSkyBlue{86, 180, 233, 255};
inline constexpr Rgba kBluishGreen{0, 158, 115, 255};
inline constexpr Rgba kYellow{240, 228, 66, 255};
inline constexpr Rgba kBlue{0, 114, 178, 255};
inline constexpr Rgba kVermillion{213, 94, 0, 255};
inline constexpr Rgba kReddishPurple{204, 121, 167, 255};

inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kInk{24, 28, 36, 255};         // text on light panels
inline constexpr Rgba kPanel{250, 248, 240, 235};    // button and card faces
inline constexpr Rgba kShade{10, 14, 24, 150};       // dims the scene behind a screen

constexpr Rgba WithAlpha(Rgba c, uint8_t a) { return {c.r, c.g, c.b, a}; }

inline uint8_t ToByte(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

inline Rgba ToRgba(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// A look's colour under a sprite's tint: channel by channel, as a tint multiplies.
inline Rgba Tinted(const Color& fill, const Color& tint) {
  return {ToByte(fill.r * tint.r), ToByte(fill.g * tint.g), ToByte(fill.b * tint.b), ToByte(fill.a * tint.a)};
}

// Lighter (t > 0, toward white) or darker (t < 0, toward black), alpha kept.
inline Rgba Shade(Rgba c, float t) {
  auto mix = [t](uint8_t v) {
    float f = static_cast<float>(v);
    f = t >= 0 ? f + (255.0f - f) * t : f * (1.0f + t);
    return static_cast<uint8_t>(f < 0 ? 0 : (f > 255 ? 255 : f));
  };
  return {mix(c.r), mix(c.g), mix(c.b), c.a};
}

inline Rgba Mix(Rgba a, Rgba b, float t) {
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t + 0.5f); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

}  // namespace Pellmora::Palette
