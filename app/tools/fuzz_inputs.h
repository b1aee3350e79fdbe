#pragma once
// One input of each fuzzer: the scene file, the save file and the replay file. The libFuzzer targets in
// fuzz/ call these, and so does the regression test that feeds back every input that ever crashed
// (fuzz/regressions/<kind>/). Each returns normally for any input; a fault is a crash or a sanitizer
// report, or an abort when a file is accepted with values that break its own rules.
#include <cstddef>
#include <cstdint>

namespace Pellmora::FuzzInputs {

// After the fuzzer's own mutation: makes most mutants carry a good checksum again (and a replay its
// magic and a known version), so that they reach the checks behind the checksum instead of stopping at
// it; one in eight is left as it is, for the checksum's own check. Returns the new size (<= maxSize).
std::size_t ResealSave(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);
std::size_t ResealReplay(uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);
// A mutation that knows the replay's layout: one field of the header, a count, a span or a hash is set to
// a value at or beyond the edge of its range (0, -1, NaN, an unknown menu action, a frame out of order).
void MutateReplayField(uint8_t* data, std::size_t size, unsigned seed);

// Parses the text as a scene file; one that is accepted is built and played for a few frames of mode 0.
void SceneText(const uint8_t* data, std::size_t size);
// Decodes the bytes as the saved-progress file, in memory; one that is accepted must encode back to itself.
void SaveFile(const uint8_t* data, std::size_t size);
// Parses the bytes as a replay file; one that is accepted is read frame by frame.
void ReplayFile(const uint8_t* data, std::size_t size);

}  // namespace Pellmora::FuzzInputs
