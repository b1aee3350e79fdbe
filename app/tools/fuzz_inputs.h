#pragma once
// One input of each fuzzer: the scene file, the save file and the replay file. The libFuzzer targets in
// fuzz/ call these, and so does the regression test that feeds back every input that ever crashed
// (fuzz/regressions/<kind>/). Each returns normally for any input; a fault is a crash or a sanitizer
// report, or an abort when a file is accepted with values that break its own rules.
#include <cstddef>
#include <cstdint>

namespace Pellmora::FuzzInputs {

// Parses the text as a scene file; one that is accepted is built and played for a few frames of mode 0.
void SceneText(const uint8_t* data, std::size_t size);
// Writes the bytes as the saved-progress file and loads it.
void SaveFile(const uint8_t* data, std::size_t size);
// Parses the bytes as a replay file; one that is accepted is read frame by frame.
void ReplayFile(const uint8_t* data, std::size_t size);

}  // namespace Pellmora::FuzzInputs
