#include "app/web/webgl_drawing.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdio>


namespace Pellmora {

namespace {

// Positions in logical pixels go to clip space through one scale and offset; colours are the list's bytes.
constexpr const char* kVertexShader = R"(
attribute vec2 position;
attribute vec4 colour;
uniform vec4 transform;
varying vec4 shade;
void main() {
  gl_Position = vec4(position * transform.xy + transform.zw, 0.0, 1.0);
  shade = colour;
})";

constexpr const char* kFragmentShader = R"(
precision mediump float;
varying vec4 shade;
void main() { gl_FragColor = shade; })";

unsigned Compile(unsigned kind, const char* source) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// Why a program did not link, asked only then: each question waits for the GPU process, which on a
// fresh browser's first page is still busy starting up.
void SayWhyNotLinked(unsigned program, const unsigned (&shaders)[2]) {
  char log[512] = {};
  for (unsigned shader : shaders) {
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) continue;
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "pellmora: a shader does not compile: %s\n", log);
  }
  glGetProgramInfoLog(program, sizeof log, nullptr, log);
  std::fprintf(stderr, "pellmora: the shaders do not link: %s\n", log);
}

}  // namespace

bool WebGlDrawing::Open(const char* canvasSelector) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.alpha = false;
  attributes.depth = false;
  attributes.stencil = false;
  // No multisampling: SwiftShader (a browser with no GPU) shades and resolves every pixel four times
  // for it, a third of the page's CPU, and the picture is the desktop window's, which has none: upright
  // rectangles and pixel letters, only round corners and slants a shade more stepped at one device
  // pixel a CSS pixel, and nothing to see at two or more.
  attributes.antialias = false;
  // Each frame is drawn whole, so the browser may hand the buffer on rather than copy it.
  attributes.preserveDrawingBuffer = false;
  attributes.enableExtensionsByDefault = false;  // plain triangles: asking for each would wait on the GPU
  context = emscripten_webgl_create_context(canvasSelector, &attributes);
  if (context <= 0) return false;
  emscripten_webgl_make_context_current(context);
  program = glCreateProgram();
  const unsigned shaders[2] = {Compile(GL_VERTEX_SHADER, kVertexShader), Compile(GL_FRAGMENT_SHADER, kFragmentShader)};
  for (unsigned shader : shaders) glAttachShader(program, shader);
  glBindAttribLocation(program, 0, "position");
  glBindAttribLocation(program, 1, "colour");
  glLinkProgram(program);
  int linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    SayWhyNotLinked(program, shaders);
    return false;
  }
  glUseProgram(program);
  transformAt = glGetUniformLocation(program, "transform");
  glGenBuffers(1, &buffer);
  glGenBuffers(1, &backdropBuffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  return true;
}

int WebGlDrawing::Submit(const DrawList& list, float logicalW, float logicalH, int pixelWidth, int pixelHeight) {
  emscripten_webgl_make_context_current(context);
  // The picture is made for the canvas's shape: it covers it, and the sky's clear paints every pixel.
  glViewport(0, 0, pixelWidth, pixelHeight);
  glUniform4f(transformAt, 2.0f / logicalW, -2.0f / logicalH, -1.0f, 1.0f);
  int calls = 0;
  if (list.backdrop) {
    calls += DrawBatches(*list.backdrop, backdropBuffer, backdropSent != list.generation);
    backdropSent = list.generation;
  }
  return calls + DrawBatches(list, buffer, true);
}

int WebGlDrawing::DrawBatches(const DrawList& list, unsigned from, bool send) {
  glBindBuffer(GL_ARRAY_BUFFER, from);
  if (send)
    glBufferData(GL_ARRAY_BUFFER, static_cast<long>(list.vertexCount * sizeof(DrawVertex)), list.vertices,
                 from == buffer ? GL_STREAM_DRAW : GL_STATIC_DRAW);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(DrawVertex), reinterpret_cast<void*>(offsetof(DrawVertex, x)));
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(DrawVertex),
                        reinterpret_cast<void*>(offsetof(DrawVertex, colour)));
  int calls = 0;
  for (std::size_t i = 0; i < list.batchCount; ++i) {
    const DrawBatch& b = list.batches[i];
    if (b.kind == DrawBatch::Kind::Clear) {
      glClearColor(b.clear.r / 255.0f, b.clear.g / 255.0f, b.clear.b / 255.0f, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    } else {
      if (b.count == 0) continue;
      if (b.kind == DrawBatch::Kind::Opaque)
        glDisable(GL_BLEND);
      else
        glEnable(GL_BLEND);
      glDrawArrays(GL_TRIANGLES, static_cast<int>(b.first), static_cast<int>(b.count));
    }
    ++calls;
  }
  return calls;
}

}  // namespace Pellmora
