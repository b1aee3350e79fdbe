#pragma once
// Counts the benchmark program's heap allocations through its replaced global operator new.
#include <cstdint>

namespace Pellmora::Bench {

std::uint64_t HeapAllocations();

}  // namespace Pellmora::Bench
