#pragma once
// The logical picture's place on a target of another shape: as large as fits, centred, the rest bars.
namespace Pellmora {

struct Letterbox {
  float x = 0, y = 0, width = 0, height = 0;  // in the target's units, from its top left
  float scale = 1;                            // target units per logical pixel

  static Letterbox Fit(float targetW, float targetH, float logicalW, float logicalH) {
    Letterbox b;
    if (targetW <= 0 || targetH <= 0) return b;
    b.scale = targetW / logicalW < targetH / logicalH ? targetW / logicalW : targetH / logicalH;
    b.width = logicalW * b.scale;
    b.height = logicalH * b.scale;
    b.x = (targetW - b.width) * 0.5f;
    b.y = (targetH - b.height) * 0.5f;
    return b;
  }
  // A point on the target in logical pixels (outside the picture too: the caller decides).
  void ToLogical(float tx, float ty, float& lx, float& ly) const {
    lx = (tx - x) / scale;
    ly = (ty - y) / scale;
  }
};

}  // namespace Pellmora
