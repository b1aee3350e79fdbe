// libFuzzer target: the saved-progress file. Built by tools/fuzz.sh with clang; see the README, "Fuzzing".
#include <cstddef>
#include <cstdint>

#include "app/tools/fuzz_inputs.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

// The fuzzer's mutation, then the checksum made good again (most of the time): a random byte change
// would otherwise stop at the checksum nearly always.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned int seed) {
  size = LLVMFuzzerMutate(data, size, maxSize);
  return Pellmora::FuzzInputs::ResealSave(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Pellmora::FuzzInputs::SaveFile(data, size);
  return 0;
}
