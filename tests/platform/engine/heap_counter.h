#pragma once
// The test program counts its heap allocations with the benchmarks' counter: one replaced global
// operator new for every program that must show a steady frame allocates nothing. Read it before and after
// the frames under test: steady play must leave it where it was.
#include "bench/alloc_counter.h"

namespace Pellmora::Testing {

using Bench::HeapAllocations;

}  // namespace Pellmora::Testing
