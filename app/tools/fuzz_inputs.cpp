#include "app/tools/fuzz_inputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "app/game_scene.h"
#include "app/menu_layer.h"
#include "app/tools/replay.h"
#include "gameplay/flow/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/services/save_data.h"
#include "platform/services/services.h"
#include "scene/scene_builder.h"

namespace Pellmora::FuzzInputs {

namespace {

[[noreturn]] void Broken(const char* what) {
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

std::string_view Text(const uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace

void SceneText(const uint8_t* data, std::size_t size) {
  static const BehaviourRegistry registry = GameRegistry();
  SceneLoad load = ParseSceneText(Text(data, size), "fuzz.scene.json", registry);
  if (!load.scene) {
    if (load.error.empty()) Broken("a refused scene file came without a message");
    return;
  }
  // An accepted file must build and play: nothing half-loaded runs, and what runs does not crash.
  GameManager::ResetProgramState();
  Services services;  // fresh for every input, and gone after the engine
  ServicesScope current(services);
  Engine engine;
  engine.random.Seed(1);
  LoadScene(engine, *load.scene);
  const float dt = 1.0f / 30.0f;
  for (int i = 0; i < 3; ++i) engine.Step(dt);
  for (const auto& o : engine.Objects()) {
    if (auto* menu = o->GetComponent<MenuLayer>()) {
      menu->PressButton("Mode1Btn");
      break;
    }
  }
  for (int i = 0; i < 60; ++i) {
    if (i % 7 == 0) engine.input.PressMouse(0);
    engine.Step(dt);
  }
}

void SaveFile(const uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  static const fs::path folder = fs::temp_directory_path() / ("pellmora-fuzz-save-" + std::to_string(getpid()));
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directories(folder, ec);
  {
    std::ofstream file(folder / SaveStore::kFileName, std::ios::binary);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // Each file the loader sets aside costs a line on standard error; the fuzz script quietens that.
  static const bool quiet = std::getenv("PELLMORA_FUZZ_QUIET") != nullptr;
  static const int devNull = quiet ? open("/dev/null", O_WRONLY) : -1;
  int kept = -1;
  if (devNull >= 0) {
    kept = dup(2);
    dup2(devNull, 2);
  }
  LoadResult r = SaveStore(folder).Load();
  if (kept >= 0) {
    dup2(kept, 2);
    close(kept);
  }
  if (r.data.coins < 0) Broken("a save was loaded with negative coins");
  for (int64_t best : r.data.bestScores)
    if (best < 0) Broken("a save was loaded with a negative best score");
  if (r.data.characterIndex < 1) Broken("a save was loaded with a character index below 1");
  if (r.source == SaveSource::Defaults && r.filesSetAside == 0 && size > 0 &&
      !fs::exists(folder / SaveStore::kFileName))
    Broken("a save file vanished without being set aside");
}

void ReplayFile(const uint8_t* data, std::size_t size) {
  std::string error;
  auto reader = ReplayReader::Parse(Text(data, size), error);
  if (!reader) {
    if (error.empty()) Broken("a refused replay file came without a message");
    return;
  }
  ReplayFrame frame;
  uint32_t n = 0;
  // A long replay is valid; reading the first stretch of it is enough to walk every span kind.
  while (n < 100000 && reader->Next(frame)) {
    ++n;
    if (!(frame.dt > 0 && frame.dt <= 1)) Broken("a replay frame was handed out with a delta time out of range");
    reader->CheckHash(n, 0);
  }
  if (n < 100000 && n != reader->TotalFrames()) Broken("a replay handed out another number of frames than it holds");
}

}  // namespace Pellmora::FuzzInputs
