// Grouping of a frame's sprites into as few draw calls as possible without changing the picture.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace plat::detail {

// One sprite: the texture it samples and the area it may touch, in surface pixels.
struct batch_item {
    const void* texture = nullptr;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;   // bounds, right and bottom edges excluded
};

// Sprites of one texture, drawn as one call; members are indices into the items, in drawing order.
struct sprite_batch {
    const void* texture = nullptr;
    std::vector<uint32_t> members;
};

// A sprite joins the latest batch of its texture when no sprite of the batches after that one
// touches its area: only overlapping sprites depend on their order, so the picture stays the same
// while a scene that alternates between few pictures needs few calls. Areas are compared on a
// coarse grid of the surface, which can only find more overlaps than there are, never fewer.
class batch_grouper {
public:
    // Batches in drawing order, valid until the next call; their memory is kept for the next frame.
    std::span<const sprite_batch> group(std::span<const batch_item> items, int surface_w, int surface_h);

private:
    struct cells { int x0, y0, x1, y1; bool none; };  // inclusive cell range; none: off the surface
    cells cells_of(const batch_item& item) const;
    bool touches(size_t batch, const cells& c) const;
    void mark(size_t batch, const cells& c);

    std::vector<sprite_batch> batches_;  // the first used_ are this frame's; the rest keep their memory
    size_t used_ = 0;
    std::vector<uint64_t> masks_;        // per batch, one bit per grid cell it touches
    int columns_ = 0, rows_ = 0, words_per_row_ = 0;
};

}  // namespace plat::detail
