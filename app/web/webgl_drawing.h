#pragma once
// The browser's back end for the painter: a frame's draw list through WebGL. One buffer upload a frame,
// then one draw call per batch; the logical picture is letterboxed into the canvas's pixels.
#include <emscripten/html5.h>

#include "app/front/canvas.h"

namespace Pellmora {

class WebGlDrawing {
 public:
  // Makes the WebGL context on the canvas of that CSS selector; false when the browser has none.
  bool Open(const char* canvasSelector, float logicalWidth, float logicalHeight);
  // Draws the list over a black canvas of `pixelWidth` x `pixelHeight` (its drawing buffer). Returns the
  // draw calls it took.
  int Submit(const DrawList& list, int pixelWidth, int pixelHeight);

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  unsigned program = 0, buffer = 0;
  int transformAt = -1;
  float logicalW = 1, logicalH = 1;
};

}  // namespace Pellmora
