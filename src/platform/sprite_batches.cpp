// Grouping of a frame's sprites into batches of one texture each, keeping every overlapping pair in
// its order.
#include "platform/sprite_batches.h"

#include <algorithm>
#include <cmath>

namespace plat::detail {

namespace {

constexpr int cell_size = 16;       // pixels per grid cell: a few cells per typical sprite
constexpr size_t look_back = 16;    // batches searched for one of the sprite's texture

}  // namespace

batch_grouper::cells batch_grouper::cells_of(const batch_item& item) const {
    // NaN bounds compare false everywhere and so count as touching the whole surface.
    const float w = static_cast<float>(columns_ * cell_size), h = static_cast<float>(rows_ * cell_size);
    if (item.x1 <= 0 || item.y1 <= 0 || item.x0 >= w || item.y0 >= h) return {0, 0, 0, 0, true};
    const auto cell = [](float v, int last) {
        if (!(v >= 0)) return 0;
        return std::min(last, static_cast<int>(v) / cell_size);
    };
    // The right and bottom edges are excluded: a sprite ending on a cell border stays out of the next cell.
    const auto last_cell = [](float v, int last) {
        if (!(v < static_cast<float>((last + 1) * cell_size))) return last;
        return std::max(0, static_cast<int>(std::ceil(v)) - 1) / cell_size;
    };
    return {cell(item.x0, columns_ - 1), cell(item.y0, rows_ - 1), last_cell(item.x1, columns_ - 1),
            last_cell(item.y1, rows_ - 1), false};
}

bool batch_grouper::touches(size_t batch, const cells& c) const {
    if (c.none) return false;
    const uint64_t* mask = masks_.data() + batch * static_cast<size_t>(rows_ * words_per_row_);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x)
            if (mask[y * words_per_row_ + x / 64] >> (x % 64) & 1) return true;
    return false;
}

void batch_grouper::mark(size_t batch, const cells& c) {
    if (c.none) return;
    uint64_t* mask = masks_.data() + batch * static_cast<size_t>(rows_ * words_per_row_);
    for (int y = c.y0; y <= c.y1; ++y)
        for (int x = c.x0; x <= c.x1; ++x) mask[y * words_per_row_ + x / 64] |= uint64_t{1} << (x % 64);
}

std::span<const sprite_batch> batch_grouper::group(std::span<const batch_item> items, int surface_w,
                                                      int surface_h) {
    columns_ = std::max(1, (surface_w + cell_size - 1) / cell_size);
    rows_ = std::max(1, (surface_h + cell_size - 1) / cell_size);
    words_per_row_ = (columns_ + 63) / 64;
    const size_t mask_words = static_cast<size_t>(rows_ * words_per_row_);
    used_ = 0;
    for (uint32_t k = 0; k < items.size(); ++k) {
        const batch_item& item = items[k];
        const cells c = cells_of(item);
        size_t target = used_;  // none found: a new batch at the end
        for (size_t back = 0; back < look_back && back < used_; ++back) {
            const size_t j = used_ - 1 - back;
            if (batches_[j].texture == item.texture) {
                target = j;
                break;
            }
            if (touches(j, c)) break;  // it must stay after that batch
        }
        if (target == used_) {
            if (batches_.size() == used_) batches_.emplace_back();
            batches_[used_].texture = item.texture;
            batches_[used_].members.clear();
            masks_.resize(std::max(masks_.size(), (used_ + 1) * mask_words));
            std::fill_n(masks_.begin() + static_cast<std::ptrdiff_t>(used_ * mask_words), mask_words, 0);
            ++used_;
        }
        batches_[target].members.push_back(k);
        mark(target, c);
    }
    return {batches_.data(), used_};
}

}  // namespace plat::detail
