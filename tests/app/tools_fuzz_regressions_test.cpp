// Every input that ever crashed a fuzzer (fuzz/regressions/<kind>/) and the fuzzers' seeds are fed again
// through the same entry points, in the ordinary build.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/tools/fuzz_inputs.h"

namespace Pellmora {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> FilesIn(const fs::path& dir) {
  std::vector<fs::path> files;
  if (!fs::is_directory(dir)) return files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file() && e.path().filename().string()[0] != '.') files.push_back(e.path());
  return files;
}

void FeedFile(const fs::path& file, void (*input)(const uint8_t*, std::size_t)) {
  SCOPED_TRACE(file.string());
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

void Feed(const char* kind, void (*input)(const uint8_t*, std::size_t)) {
  const fs::path root = PELLMORA_SOURCE_DIR "/fuzz";
  for (const char* folder : {"regressions", "corpus"})
    for (const fs::path& file : FilesIn(root / folder / kind)) FeedFile(file, input);
}

TEST(FuzzRegressions, SceneFiles) {
  Feed("scene", &FuzzInputs::SceneText);
  // The game's own scene is the scene fuzzer's first seed: accepted, built and played.
  FeedFile(PELLMORA_SOURCE_DIR "/scene/pellmora.scene.json", &FuzzInputs::SceneText);
}
TEST(FuzzRegressions, SaveFiles) { Feed("save", &FuzzInputs::SaveFile); }
TEST(FuzzRegressions, ReplayFiles) { Feed("replay", &FuzzInputs::ReplayFile); }

}  // namespace
}  // namespace Pellmora
