// The browser page's entry: opens the game and hands the page's thread back to the browser, which
// calls it on every animation frame from then on.
#include <emscripten.h>

#include "app/web/web_app.h"

int main() {
  static Pellmora::WebApp app;  // lives as long as the page
  if (int status = app.Open()) return status;
  emscripten_exit_with_live_runtime();
}
