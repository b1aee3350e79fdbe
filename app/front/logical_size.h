#pragma once
// The picture's size in logical pixels, the landscape view the camera shows; each back end letterboxes it
// into its window or page.
namespace Pellmora::LogicalSize {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

}  // namespace Pellmora::LogicalSize
