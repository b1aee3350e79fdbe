#pragma once
// Counts every heap allocation the test program makes, through a replaced global operator new. Read it
// before and after the frames under test: steady play must leave it where it was.
#include <cstdint>

namespace Pellmora::Testing {

std::uint64_t HeapAllocations();

}  // namespace Pellmora::Testing
