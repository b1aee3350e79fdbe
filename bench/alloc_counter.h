#pragma once
// Counts the program's heap allocations (benchmarks and tests): every form of the global operator new and,
// outside sanitizer builds, malloc, calloc, realloc, reallocarray and the aligned forms (aligned_alloc,
// posix_memalign, memalign, valloc, pvalloc). Each is counted by who called it:
//   ours       the game's own code, or the C++ library it uses (a std::string growing, a thread starting)
//   libraries  any other shared library: SDL and what it loads (the graphics and audio drivers, the C
//              library on their behalf)
// A sanitizer's runtime owns malloc, so those builds count operator new alone, all as ours.
#include <cstdint>

namespace Pellmora::Bench {

// Allocations made by our code so far: steady play must leave this where it was.
std::uint64_t HeapAllocations();
// Allocations made by the other libraries (SDL and beneath it) so far.
std::uint64_t LibraryAllocations();
// Whether malloc and its relatives are counted too (false in a sanitizer build).
bool CountsCAllocations();

}  // namespace Pellmora::Bench
