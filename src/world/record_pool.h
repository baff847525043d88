// Allocator for the object list's nodes: records live in large blocks backed by huge pages.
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

// Worlds hold up to 100 000 records of about 1.4 KB each. Taken one by one from malloc they land
// on separate small pages, and every world pass and every load pays a page fault and a TLB miss
// per record. Blocks of 32 MiB marked for huge pages keep them on few pages. Freed nodes of the
// same size are kept on a free list and reused; blocks are never returned while the program runs.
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
        // The list's own sentinel and odd sizes come from the ordinary heap.
        if (n != 1 || sizeof(T) < 512) return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(record_pool_allocate(sizeof(T)));
    }
    void deallocate(T* p, size_t n) {
        if (n != 1 || sizeof(T) < 512) ::operator delete(p);
        else record_pool_release(p, sizeof(T));
    }
    template <class U>
    bool operator==(const record_allocator<U>&) const { return true; }
};

}  // namespace velmoor
