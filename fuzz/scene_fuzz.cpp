// libFuzzer target: the scene file. Built by tools/fuzz.sh with clang; see the README, "Fuzzing".
#include <cstddef>
#include <cstdint>

#include "app/tools/fuzz_inputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Pellmora::FuzzInputs::SceneText(data, size);
  return 0;
}
