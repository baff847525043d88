// Allocator for the object list's nodes: records side by side in large blocks backed by huge pages.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define VELMOOR_ORDINARY_RECORDS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMOOR_ORDINARY_RECORDS 1
#endif
#endif
#ifndef VELMOOR_ORDINARY_RECORDS
#define VELMOOR_ORDINARY_RECORDS 0
#endif

namespace velmoor {

// Worlds hold up to a million records. Taken one by one from malloc, nodes carry the allocator's
// headers and lie apart once the heap has been used; from blocks of 32 MiB marked for huge pages
// they lie next to each other in the order they were made, so the world pass walks memory
// sequentially and a load pays few page faults. Freed nodes are kept on a free list and reused;
// blocks are never returned while the program runs.
// Under AddressSanitizer the records come from the ordinary heap instead, so that a use of a
// removed record is reported like any other use after free.
void* record_pool_allocate(size_t bytes);
void record_pool_release(void* node, size_t bytes);

template <class T>
struct record_allocator {
    using value_type = T;
    record_allocator() = default;
    template <class U>
    record_allocator(const record_allocator<U>&) {}
    T* allocate(size_t n) {
        // Anything but single nodes comes from the ordinary heap.
        if (n != 1) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(record_pool_allocate(sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n != 1) ::operator delete(p);
        else record_pool_release(p, sizeof(T));
    }
    template <class U>
    bool operator==(const record_allocator<U>&) const { return true; }
};

}  // namespace velmoor
