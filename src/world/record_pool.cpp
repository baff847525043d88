// Huge-page blocks and a free list for object list nodes.
#include "world/record_pool.h"

#include <sys/mman.h>

#include <cstddef>
#include <cstdlib>
#include <vector>

namespace velmoor {
namespace {

constexpr size_t block_bytes = size_t(32) << 20;

struct free_node {
    free_node* next;
};

struct pool {
    size_t node_bytes = 0;     // the one node size served (the record's list node)
    free_node* free = nullptr;
    std::vector<char*> blocks; // every block, in the order they are filled
    size_t block = 0;          // index of the block being filled
    char* cursor = nullptr;    // unused rest of that block
    char* end = nullptr;
    size_t live = 0;           // nodes handed out and not yet released
};

// Never destroyed: object lists in static storage (the engine state) return their nodes while the
// program exits, in an order no destructor sequence could promise.
pool& the_pool() {
    static pool* const p = new pool;
    return *p;
}

bool next_block() {
    pool& p = the_pool();
    if (p.cursor != nullptr) ++p.block;
    if (p.block < p.blocks.size()) {
        p.cursor = p.blocks[p.block];
        p.end = p.cursor + block_bytes;
        return true;
    }
    void* memory = mmap(nullptr, block_bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    madvise(memory, block_bytes, MADV_HUGEPAGE);  // a hint: without huge pages it still works
    p.blocks.push_back(static_cast<char*>(memory));
    p.block = p.blocks.size() - 1;
    p.cursor = p.blocks.back();
    p.end = p.cursor + block_bytes;
    return true;
}

}  // namespace

void* record_pool_allocate(size_t bytes) {
#if VELMOOR_ORDINARY_RECORDS
    return ::operator new(bytes);
#endif
    pool& p = the_pool();
    // Nodes are packed at the alignment new gives, not at cache lines: a million small nodes
    // rounded up to 128 bytes would cost the pass half its memory bandwidth.
    if (p.node_bytes == 0) p.node_bytes = (bytes + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
    if (bytes > p.node_bytes) return ::operator new(bytes);
    if (p.free) {
        free_node* node = p.free;
        p.free = node->next;
        ++p.live;
        return node;
    }
    if (p.cursor == nullptr || p.cursor + p.node_bytes > p.end) {
        if (!next_block()) throw std::bad_alloc();
    }
    ++p.live;
    void* node = p.cursor;
    p.cursor += p.node_bytes;
    return node;
}

void record_pool_release(void* node, size_t bytes) {
#if VELMOOR_ORDINARY_RECORDS
    ::operator delete(node);
    return;
#endif
    pool& p = the_pool();
    if (bytes > p.node_bytes) {
        ::operator delete(node);
        return;
    }
    if (--p.live == 0) {
        // The world was unloaded: the next one is laid out in address order again, which keeps
        // walks and sorts over it sequential in memory.
        p.free = nullptr;
        p.block = 0;
        p.cursor = p.blocks.empty() ? nullptr : p.blocks[0];
        p.end = p.cursor ? p.cursor + block_bytes : nullptr;
        return;
    }
    free_node* f = static_cast<free_node*>(node);
    f->next = p.free;
    p.free = f;
}

}  // namespace velmoor
