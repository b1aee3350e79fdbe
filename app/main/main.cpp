// pellmora: the window front end, or with --headless a fixed-step run that prints a summary line.
#include <cstdio>

#include "app/main/command_line.h"
#include "app/main/headless.h"
#include "platform/files/standard_output.h"
#ifdef PELLMORA_WINDOW
#include "app/window/window_app.h"
#endif

int main(int argc, char** argv) {
  using namespace Pellmora;
  PrepareStandardStreams();
  OptionsParse parsed = ParseOptions(argc, argv);
  // A parse error wins over a request for help: the usage then goes to stderr with status 2, while
  // help that was asked for goes to stdout with status 0.
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "pellmora: %s\n%s", parsed.error.c_str(), Usage());
    return 2;
  }
  const Options& options = parsed.options;
  if (options.help) return WriteStandardOutput(Usage(), "the help") ? 0 : 1;
  if (options.headless) return RunHeadless(options);
#ifdef PELLMORA_WINDOW
  return RunWindow(options);
#else
  std::fputs("pellmora: this build has no window (configure with -DPELLMORA_WINDOW=ON); use --headless\n", stderr);
  // The same status as a bad command line, since the run asked for cannot start.
  return 2;
#endif
}
