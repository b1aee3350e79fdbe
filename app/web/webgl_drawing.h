#pragma once
// The browser's back end for the painter: a frame's draw list through WebGL. One buffer upload a frame,
// then one draw call per batch; the picture (app/front/draw/stage.h) covers the canvas's pixels.
#include <emscripten/html5.h>

#include "app/front/draw/canvas.h"

namespace Pellmora {

class WebGlDrawing {
 public:
  // Makes the WebGL context on the canvas of that CSS selector; false when the browser has none.
  bool Open(const char* canvasSelector);
  // Draws the list, a picture of `logicalWidth` x `logicalHeight` logical pixels, over the whole canvas
  // of `pixelWidth` x `pixelHeight` (its drawing buffer, of the same shape). Returns the draw calls it took.
  int Submit(const DrawList& list, float logicalWidth, float logicalHeight, int pixelWidth, int pixelHeight);

 private:
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  unsigned program = 0, buffer = 0;
  int transformAt = -1;
};

}  // namespace Pellmora
