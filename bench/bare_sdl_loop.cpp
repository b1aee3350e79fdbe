// The yardstick for the window's CPU use: the least an SDL2 game loop does at 30 (or FPS) frames a
// second. It opens a window like the game's (same renderer choice), and each frame clears, fills 40
// rectangles and presents, then sleeps until the next frame is due. It draws one frame at least, so a tiny SECONDS
// measures its start-up: the wall clock at its first present is printed (bench/first_frame.sh), and the
// process's CPU per frame after the first (bench/window_cpu.sh).
//   bare_sdl_loop [SECONDS] [FPS]   (defaults 10 and 30)
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return seconds(u.ru_utime) + seconds(u.ru_stime);
}
}  // namespace

int main(int argc, char** argv) {
  double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  if (!(seconds > 0)) seconds = 10.0;
  double fps = argc > 2 ? std::atof(argv[2]) : 30.0;
  if (!(fps > 0)) fps = 30.0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare_sdl_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    std::fprintf(stderr, "bare_sdl_loop: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer, 1280, 720);
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 start = SDL_GetPerformanceCounter();
  const double step = 1.0 / fps;
  long frames = 0;
  long long firstFrameClockUs = 0;
  double cpuAtFirstFrame = 0;
  bool quit = false;
  while (!quit) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) quit = true;
    double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(freq);
    if (now >= seconds && frames > 0) break;
    if (now >= static_cast<double>(frames) * step) {
      SDL_SetRenderDrawColor(renderer, 140, 200, 235, 255);
      SDL_RenderClear(renderer);
      SDL_SetRenderDrawColor(renderer, 120, 120, 130, 255);
      for (int i = 0; i < 40; ++i) {
        SDL_Rect r{(i * 97 + static_cast<int>(frames) * 4) % 1280, (i * 53) % 680, 40, 40};
        SDL_RenderFillRect(renderer, &r);
      }
      SDL_RenderPresent(renderer);
      if (frames == 0) {
        using namespace std::chrono;
        firstFrameClockUs = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
        cpuAtFirstFrame = ProcessCpuSeconds();
      }
      ++frames;
    } else {
      double wait = static_cast<double>(frames) * step - now;
      if (wait > 0.002) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  std::printf("bare_sdl_loop: frames=%ld seconds=%.1f first_frame_clock_us=%lld cpu_ms_per_frame=%.3f\n", frames,
              seconds, firstFrameClockUs,
              frames > 1 ? (ProcessCpuSeconds() - cpuAtFirstFrame) * 1e3 / static_cast<double>(frames - 1) : 0.0);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
