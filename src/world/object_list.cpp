// Cursor operations and the stable layer sort of the object list.
#include "world/object_list.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace velmoor {

map_object& object_list_t::add_after_current() {
    auto where = cursor_ == items_.end() ? items_.begin() : std::next(cursor_);
    // Taken before the cursor moves. From before the first element this gives -1, so the new front
    // record gets 0; after a record at 4 it gets 5. An unknown position (-2) stays unknown instead
    // of turning into -1.
    const long before = cursor_ == items_.end() ? -1 : index_;
    cursor_ = items_.emplace(where);
    index_ = before == unknown_index ? unknown_index : before + 1;
    positions_.clear();
    return *cursor_;
}

bool object_list_t::first() {
    cursor_ = items_.begin();
    index_ = cursor_ == items_.end() ? -1 : 0;
    return cursor_ != items_.end();
}

bool object_list_t::last() {
    // On an empty list first() puts the cursor before the first element, sets the index to -1 and
    // returns false.
    if (items_.empty()) return first();
    cursor_ = std::prev(items_.end());
    index_ = static_cast<long>(items_.size()) - 1;
    return true;
}

bool object_list_t::next() {
    if (cursor_ == items_.end()) return first();
    auto following = std::next(cursor_);
    if (following == items_.end()) return false;
    cursor_ = following;
    if (index_ != unknown_index) ++index_;
    return true;
}

map_object* object_list_t::current() { return cursor_ == items_.end() ? nullptr : &*cursor_; }

void object_list_t::remove_current(draw_list_t& draw_list) {
    if (cursor_ == items_.end()) return;
    if (held_) throw std::logic_error("object list: a record was removed during a simulation step");
    positions_.clear();
    object_ref doomed = cursor_;
    // This must come before the erase below: comparing against an iterator whose node is gone is
    // undefined.
    draw_list.erase(std::remove(draw_list.begin(), draw_list.end(), doomed), draw_list.end());
    // Removing position 3 leaves the cursor on 2; removing the front leaves it before the first
    // element, so next() then reaches the record that followed.
    cursor_ = doomed == items_.begin() ? items_.end() : std::prev(doomed);
    if (cursor_ == items_.end()) index_ = -1;
    else if (index_ != unknown_index) --index_;
    items_.erase(doomed);
}

bool object_list_t::select_position(long position) {
    if (position < 0 || position >= static_cast<long>(items_.size())) return false;
    // An index built earlier is reused only because add, remove, sort and clear empty it; an add
    // followed by a remove would otherwise leave the sizes equal and the entries stale.
    if (positions_.size() != items_.size()) {
        positions_.clear();
        positions_.reserve(items_.size());
        for (auto it = items_.begin(); it != items_.end(); ++it) positions_.push_back(it);
    }
    cursor_ = positions_[static_cast<size_t>(position)];
    index_ = position;
    return true;
}

long object_list_t::current_index() const {
    if (cursor_ == items_.end()) return -1;
    if (index_ != unknown_index) return index_;
    // Walks from the front once and stores the result, so repeated calls are cheap until the next
    // jump or sort.
    return index_ = static_cast<long>(std::distance(items_.begin(), std::list<map_object, record_allocator<map_object>>::const_iterator(cursor_)));
}

void object_list_t::sort_by_layer() {
    // Layers are 8-bit, so a bucket pass by splicing nodes is stable, linear and moves no record.
    std::array<std::list<map_object, record_allocator<map_object>>, 256> buckets;
    while (!items_.empty()) {
        auto node = items_.begin();
        // Adding 128 maps signed layers to ascending buckets: -128 goes to 0, 0 to 128 and 127 to
        // 255. Splicing at the end keeps equal layers in their old order.
        buckets[static_cast<uint8_t>(node->layer + 128)].splice(
            buckets[static_cast<uint8_t>(node->layer + 128)].end(), items_, node);
    }
    for (auto& bucket : buckets) items_.splice(items_.end(), bucket);
    // Splicing keeps iterators valid, so the cursor still names the same record, but its position
    // may have changed.
    if (cursor_ != items_.end()) index_ = unknown_index;
    positions_.clear();
}

void object_list_t::clear() {
    if (held_ && !items_.empty()) throw std::logic_error("object list: cleared during a simulation step");
    positions_.clear();
    items_.clear();
    cursor_ = items_.end();
    index_ = -1;
}

}  // namespace velmoor
