// The global operator new and delete in every form, and (outside sanitizer builds) malloc and its
// relatives, for the benchmarks and the test programs: glibc's own allocator plus one relaxed atomic
// increment, chosen by the caller's address, so a program can report what its frames allocate and whose
// code asked. Every operator form is replaced, so none comes from elsewhere (a sanitizer's runtime) to
// mismatch with these.
#include "bench/alloc_counter.h"

#include <link.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define PELLMORA_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define PELLMORA_SANITIZER_OWNS_MALLOC 1
#endif
#endif

#ifndef PELLMORA_SANITIZER_OWNS_MALLOC
// glibc's allocator under its own names: the replacements below hand the work to these.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}
#endif

// The main program's code, as the linker lays it out.
extern "C" const char __executable_start;
extern "C" const char etext;

namespace {

std::atomic<std::uint64_t> ours{0};
std::atomic<std::uint64_t> libraries{0};
constexpr std::size_t kPlain = alignof(std::max_align_t);

// Where our code lies: the program's own code and the C++ library's. Filled once before main; until
// then only the program's own code is known (whatever the loader allocates counts as a library's).
struct CodeRange {
  std::uintptr_t begin, end;
};
CodeRange ourCode[8];
std::atomic<int> ourCodeCount{0};

bool IsOurs(const void* caller) {
  const auto a = reinterpret_cast<std::uintptr_t>(caller);
  if (a >= reinterpret_cast<std::uintptr_t>(&__executable_start) && a < reinterpret_cast<std::uintptr_t>(&etext))
    return true;
  const int n = ourCodeCount.load(std::memory_order_acquire);
  for (int i = 0; i < n; ++i)
    if (a >= ourCode[i].begin && a < ourCode[i].end) return true;
  return false;
}

int NoteCode(dl_phdr_info* info, std::size_t, void* countSoFar) {
  int& count = *static_cast<int*>(countSoFar);
  const bool program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
  const bool cxxLibrary = !program && std::strstr(info->dlpi_name, "libstdc++") != nullptr;
  if (!program && !cxxLibrary) return 0;
  for (int i = 0; i < info->dlpi_phnum && count < 8; ++i) {
    const ElfW(Phdr)& h = info->dlpi_phdr[i];
    if (h.p_type != PT_LOAD || !(h.p_flags & PF_X)) continue;
    const std::uintptr_t begin = info->dlpi_addr + h.p_vaddr;
    ourCode[count++] = {begin, begin + h.p_memsz};
  }
  return 0;
}

__attribute__((constructor)) void FindOurCode() {
  int count = 0;
  dl_iterate_phdr(&NoteCode, &count);
  ourCodeCount.store(count, std::memory_order_release);
}

void Count(const void* caller) {
  (IsOurs(caller) ? ours : libraries).fetch_add(1, std::memory_order_relaxed);
}

void* RawAllocate(std::size_t size, std::size_t alignment) noexcept {
  if (size == 0) size = 1;
#ifdef PELLMORA_SANITIZER_OWNS_MALLOC
  if (alignment <= kPlain) return std::malloc(size);
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
#else
  if (alignment <= kPlain) return __libc_malloc(size);
  return __libc_memalign(alignment, size);
#endif
}

void RawFree(void* p) noexcept {
#ifdef PELLMORA_SANITIZER_OWNS_MALLOC
  std::free(p);
#else
  __libc_free(p);
#endif
}

void* TryAllocate(std::size_t size, std::size_t alignment, const void* caller) noexcept {
  Count(caller);
  return RawAllocate(size, alignment);
}

void* Allocate(std::size_t size, std::size_t alignment, const void* caller) {
  for (;;) {
    if (void* p = TryAllocate(size, alignment, caller)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

}  // namespace

namespace Pellmora::Bench {

std::uint64_t HeapAllocations() { return ours.load(std::memory_order_relaxed); }
std::uint64_t LibraryAllocations() { return libraries.load(std::memory_order_relaxed); }
bool CountsCAllocations() {
#ifdef PELLMORA_SANITIZER_OWNS_MALLOC
  return false;
#else
  return true;
#endif
}

}  // namespace Pellmora::Bench

#define PELLMORA_CALLER __builtin_return_address(0)

void* operator new(std::size_t size) { return Allocate(size, kPlain, PELLMORA_CALLER); }
void* operator new[](std::size_t size) { return Allocate(size, kPlain, PELLMORA_CALLER); }
void* operator new(std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a), PELLMORA_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t a) {
  return Allocate(size, static_cast<std::size_t>(a), PELLMORA_CALLER);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size, kPlain, PELLMORA_CALLER);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return TryAllocate(size, kPlain, PELLMORA_CALLER);
}
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TryAllocate(size, static_cast<std::size_t>(a), PELLMORA_CALLER);
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TryAllocate(size, static_cast<std::size_t>(a), PELLMORA_CALLER);
}

void operator delete(void* p) noexcept { RawFree(p); }
void operator delete[](void* p) noexcept { RawFree(p); }
void operator delete(void* p, std::size_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::size_t) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { RawFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { RawFree(p); }

#ifndef PELLMORA_SANITIZER_OWNS_MALLOC
// The C allocation functions. glibc sends its own internal calls (strdup, fopen, a thread's stack
// bookkeeping) through these too, so nothing that asks the heap goes uncounted.
extern "C" {

void* malloc(std::size_t size) noexcept {
  Count(PELLMORA_CALLER);
  return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) noexcept {
  Count(PELLMORA_CALLER);
  return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) noexcept {
  if (p && size == 0) {  // glibc frees: nothing is taken
    __libc_free(p);
    return nullptr;
  }
  Count(PELLMORA_CALLER);
  return __libc_realloc(p, size);
}

void* reallocarray(void* p, std::size_t n, std::size_t size) noexcept {
  std::size_t total;
  if (__builtin_mul_overflow(n, size, &total)) {
    errno = ENOMEM;
    return nullptr;
  }
  Count(PELLMORA_CALLER);
  return __libc_realloc(p, total);
}

void free(void* p) noexcept { __libc_free(p); }

void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
  Count(PELLMORA_CALLER);
  return __libc_memalign(alignment, size);
}

void* memalign(std::size_t alignment, std::size_t size) noexcept {
  Count(PELLMORA_CALLER);
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) noexcept {
  if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
  Count(PELLMORA_CALLER);
  void* p = __libc_memalign(alignment, size);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}

void* valloc(std::size_t size) noexcept {
  Count(PELLMORA_CALLER);
  return __libc_memalign(4096, size);
}

void* pvalloc(std::size_t size) noexcept {
  Count(PELLMORA_CALLER);
  return __libc_memalign(4096, (size + 4095) / 4096 * 4096);
}

}  // extern "C"
#endif
