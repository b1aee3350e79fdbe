#pragma once
// The picture for a screen of any shape, from 9:21 upright to 21:9 across: it covers the whole screen.
// The world's view (the camera's 16:9, LogicalSize) keeps its size in logical pixels and sits in the
// middle; a taller screen's picture grows above and below it, a wider one's at the sides, and the
// painter fills that with the world's own sky and ground. The interface is laid out in points, scaled
// up on a small screen so that a point is never less than kMinCssPerPoint of the screen's CSS pixels
// (the desktop's window points), which keeps text and buttons large enough for a finger.
#include <algorithm>

#include "app/front/draw/canvas.h"
#include "app/front/draw/logical_size.h"

namespace Pellmora {

struct Stage {
  // The interface's smallest text is 14 points tall and its smallest button 56: at 0.9 of a CSS pixel
  // a point they are 12.6 and 50 CSS pixels.
  static constexpr float kMinCssPerPoint = 0.9f;
  // Nor is the interface ever less than this many points across either way, and on a screen wider
  // than tall not less than kMinPointsAcross wide (the screens put their parts side by side there): on
  // a screen too small for both rules (a desktop window shrunk to its least), it fits and its text is
  // smaller.
  static constexpr float kMinPoints = 400, kMinPointsAcross = 860;

  float width = LogicalSize::kWidth, height = LogicalSize::kHeight;  // the picture, logical pixels
  RectF band{0, 0, LogicalSize::kWidth, LogicalSize::kHeight};       // the world's view in it
  float targetPerLogical = 1;  // the target's pixels per logical pixel, the same across and down
  float cssPerLogical = 1;     // the screen's CSS pixels (window points) per logical pixel
  float uiScale = 1;           // logical pixels per interface point

  // For a target of `targetW` x `targetH` pixels showing `cssW` CSS pixels across (the window's points;
  // with no high-DPI scaling, the same as the target's pixels).
  static Stage For(float targetW, float targetH, float cssW) {
    Stage s;
    if (targetW <= 0 || targetH <= 0) return s;
    const float kw = LogicalSize::kWidth, kh = LogicalSize::kHeight;
    if (targetW * kh >= targetH * kw) {
      s.height = kh;
      s.width = kh * targetW / targetH;
    } else {
      s.width = kw;
      s.height = kw * targetH / targetW;
    }
    s.band = {(s.width - kw) * 0.5f, (s.height - kh) * 0.5f, kw, kh};
    s.targetPerLogical = targetW / s.width;
    s.cssPerLogical = (cssW > 0 ? cssW : targetW) / s.width;
    const float fits = std::min(s.width / (s.width >= s.height ? kMinPointsAcross : kMinPoints), s.height / kMinPoints);
    s.uiScale = std::max(1.0f, std::min(kMinCssPerPoint / s.cssPerLogical, fits));
    return s;
  }

  // The same with the picture's size in whole logical pixels, for a back end that takes no fractions
  // (SDL's logical size): the odd fraction of a pixel then shows as the sky's clear at one edge.
  Stage Rounded() const {
    Stage s = *this;
    s.width = static_cast<float>(static_cast<int>(width + 0.5f));
    s.height = static_cast<float>(static_cast<int>(height + 0.5f));
    s.band.x = (s.width - band.w) * 0.5f;
    s.band.y = (s.height - band.h) * 0.5f;
    return s;
  }

  // The interface's size in points.
  float PointsWide() const { return width / uiScale; }
  float PointsHigh() const { return height / uiScale; }
  // A point on the target in logical pixels.
  Pt ToLogical(float tx, float ty) const { return {tx / targetPerLogical, ty / targetPerLogical}; }
};

}  // namespace Pellmora
