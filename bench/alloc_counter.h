#pragma once
// Counts the program's heap allocations through its replaced global operator new (benchmarks and tests).
#include <cstdint>

namespace Pellmora::Bench {

std::uint64_t HeapAllocations();

}  // namespace Pellmora::Bench
