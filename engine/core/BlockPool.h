#pragma once
// Memory for objects made and unmade all the time (entities, components, coroutine frames): blocks of a
// few size classes, kept on free lists when an object goes and handed to the next one of that size, so
// spawning, destroying and starting sequences in a steady frame ask the heap for nothing. Objects are
// still constructed and destroyed as usual; only their memory is reused. Larger requests go to the heap.
// A class opts in by deriving from block_pool::Pooled.
#include <cstddef>
#include <new>

namespace engine::block_pool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

// Base of a class whose objects take their memory from the pool. The sized delete gets the size of the
// most derived object through a virtual destructor, so a whole hierarchy shares the one base.
struct Pooled {
    static void* operator new(std::size_t size) { return allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { release(p, size); }
    // Pool blocks have the default alignment; an over-aligned type keeps the heap's aligned path.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::size_t size, std::align_val_t a) noexcept { ::operator delete(p, size, a); }
};

// A standard allocator on the pool, for the small lists that come and go with pooled objects.
template <class T>
struct Allocator {
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "pool blocks have the default alignment");
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(block_pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept { return true; }
};

}  // namespace engine::block_pool
