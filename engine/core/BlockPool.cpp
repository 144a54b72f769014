#include "engine/core/BlockPool.h"

#include <array>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// A block on a free list is poisoned past its link, so an object used after it was destroyed still trips
// the sanitizer, while the leak checker still follows the list (it ignores pointers in poisoned memory).
#define VEXTRAL_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define VEXTRAL_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define VEXTRAL_POISON(p, n) ((void)(p), (void)(n))
#define VEXTRAL_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine::block_pool {

namespace {

constexpr std::size_t granule = 16;  // fine classes keep objects packed as tightly as the heap would
constexpr std::size_t classCount = 64;  // blocks up to 1 KiB

struct FreeBlock {
    FreeBlock* next;
};

// One set of lists per thread, so no lock is needed. It is never torn down: an object destroyed by a
// static's destructor after thread-local teardown still finds its list, and the blocks stay reachable.
thread_local std::array<FreeBlock*, classCount> heads{};

std::size_t classOf(std::size_t size) { return (size + granule - 1) / granule - 1; }

}  // namespace

void* allocate(std::size_t size) {
    const std::size_t c = classOf(size);
    if (c >= classCount) return ::operator new(size);
    if (FreeBlock* b = heads[c]) {
        VEXTRAL_UNPOISON(b + 1, (c + 1) * granule - sizeof(FreeBlock));
        heads[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * granule);
}

void release(void* block, std::size_t size) noexcept {
    const std::size_t c = classOf(size);
    if (c >= classCount) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = heads[c];
    heads[c] = b;
    VEXTRAL_POISON(b + 1, (c + 1) * granule - sizeof(FreeBlock));
}

}  // namespace engine::block_pool
