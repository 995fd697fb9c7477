// The replaced global allocation functions behind CountingAllocator.h.
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace {
// Both counters are constant-initialised, so they already work when another file's static
// initialisers allocate before main.
std::uint64_t allocations = 0;
std::uint64_t releases = 0;

// Deleting null is legal and releases nothing, so it is not counted; the two counts stay
// comparable.
void Release(void* p) noexcept {
    if (p) ++releases;
    std::free(p);
}
}  // namespace

std::uint64_t CountedAllocations() { return allocations; }
std::uint64_t CountedReleases() { return releases; }

void* operator new(std::size_t size) {
    // Counted before the attempt, so a failed allocation counts too.
    ++allocations;
    // malloc(0) may return null, which would look like exhausted memory here; a request for 0
    // bytes therefore asks for 1.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
