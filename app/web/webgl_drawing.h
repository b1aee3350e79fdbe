#pragma once
// The browser's back end for the painter: a frame's draw list through WebGL. One buffer upload a frame,
// then one draw call per batch; the picture (app/front/draw/stage.h) covers the canvas's pixels. A
// list's backdrop keeps a buffer of its own, sent again only when it changes. (Kept as a picture and put
// up with one textured quad, it cost the browser more than drawing its triangles: SwiftShader, like
// Mesa's software rasteriser, shades a textured pixel at the price of several flat ones.)
#include <emscripten/html5.h>

#include <cstdint>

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
  // The list's batches from the vertices `from` holds, sent first when `send`; the draw calls.
  int DrawBatches(const DrawList& list, unsigned from, bool send);

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  unsigned program = 0, buffer = 0;
  int transformAt = -1;
  unsigned backdropBuffer = 0;
  uint64_t backdropSent = 0;  // the generation in backdropBuffer
};

}  // namespace Pellmora
