#pragma once
// The world's view in logical pixels, the landscape view the camera shows: the simulation's screen, and
// the middle of the picture on a screen of any shape (app/front/draw/stage.h).
namespace Pellmora::LogicalSize {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

}  // namespace Pellmora::LogicalSize
