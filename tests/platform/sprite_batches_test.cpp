// Tests of the grouping of sprites into batches of one texture: few calls, and no overlapping pair
// of sprites ever drawn in another order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/sprite_batches.h"

using plat::detail::batch_grouper;
using plat::detail::batch_item;

namespace {

const int tex_a = 0;
const int tex_b = 0;
const void* const a = &tex_a;
const void* const b = &tex_b;

batch_item at(const void* texture, float x, float y, float size = 8) {
    return {texture, x, y, x + size, y + size};
}

// Position of every item in the order the batches draw them.
std::vector<size_t> drawing_positions(std::span<const plat::detail::sprite_batch> batches, size_t count) {
    std::vector<size_t> position(count, SIZE_MAX);
    size_t next = 0;
    for (const auto& batch : batches)
        for (uint32_t member : batch.members) position[member] = next++;
    return position;
}

}  // namespace

TEST(SpriteBatches, AlternatingPicturesApartBecomeOneCallEach) {
    batch_grouper grouper;
    const std::vector<batch_item> items = {at(a, 0, 0), at(b, 20, 0), at(a, 40, 0), at(b, 60, 0), at(a, 0, 30)};
    const auto batches = grouper.group(items, 100, 100);
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[0].texture, a);
    EXPECT_EQ(batches[0].members, (std::vector<uint32_t>{0, 2, 4}));
    EXPECT_EQ(batches[1].members, (std::vector<uint32_t>{1, 3}));
}

TEST(SpriteBatches, AnOverlapKeepsTheOrder) {
    batch_grouper grouper;
    // The second a lies on the b: it must come after it, in a batch of its own.
    const std::vector<batch_item> items = {at(a, 0, 0), at(b, 20, 0), at(a, 24, 4)};
    const auto batches = grouper.group(items, 100, 100);
    ASSERT_EQ(batches.size(), 3u);
    EXPECT_EQ(batches[2].members, (std::vector<uint32_t>{2}));
    // The memory of a frame is reused by the next, which starts afresh.
    const std::vector<batch_item> next = {at(b, 0, 0)};
    ASSERT_EQ(grouper.group(next, 100, 100).size(), 1u);
}

TEST(SpriteBatches, RandomScenesKeepEveryOverlappingPairInOrder) {
    const int textures[3] = {};
    std::mt19937 rng(7);
    batch_grouper grouper;
    for (int scene = 0; scene < 40; ++scene) {
        std::vector<batch_item> items;
        const int count = 50 + scene * 20;
        for (int k = 0; k < count; ++k) {
            const float x = static_cast<float>(rng() % 330) - 10, y = static_cast<float>(rng() % 250) - 10;
            const float w = static_cast<float>(1 + rng() % 40), h = static_cast<float>(1 + rng() % 40);
            items.push_back({&textures[rng() % 3], x, y, x + w, y + h});
        }
        const auto batches = grouper.group(items, 320, 240);
        const std::vector<size_t> position = drawing_positions(batches, items.size());
        for (const auto& batch : batches)
            for (uint32_t member : batch.members) ASSERT_EQ(items[member].texture, batch.texture);
        for (size_t i = 0; i < items.size(); ++i) {
            ASSERT_NE(position[i], SIZE_MAX) << "item " << i << " was left out";
            for (size_t j = i + 1; j < items.size(); ++j) {
                const batch_item& p = items[i];
                const batch_item& q = items[j];
                // Only pixels on the surface are drawn, so only there does the order matter.
                const bool overlap = std::max({p.x0, q.x0, 0.0f}) < std::min({p.x1, q.x1, 320.0f}) &&
                                     std::max({p.y0, q.y0, 0.0f}) < std::min({p.y1, q.y1, 240.0f});
                if (overlap) {
                    ASSERT_LT(position[i], position[j]) << "scene " << scene << ": " << i << " and " << j;
                }
            }
        }
        EXPECT_LT(batches.size(), items.size() / 2) << "scene " << scene;
    }
}
