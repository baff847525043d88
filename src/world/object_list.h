// The ordered list of the current world's map objects, with its current-element cursor, and the
// draw list of references to the objects found in view.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <list>
#include <vector>

#include "world/map_object.h"
#include "world/record_pool.h"

namespace velmoor {

using object_ref = std::list<map_object, record_allocator<map_object>>::iterator;

// References to records of the object list that the last world pass found in view.
using draw_list_t = std::vector<object_ref>;

// A doubly linked list with one cursor. The cursor may also stand "before the first element"
// (after clearing, or after removing the first element), from where next() goes to the first.
class object_list_t {
public:
    object_list_t() = default;
    object_list_t(const object_list_t&) = delete;
    object_list_t& operator=(const object_list_t&) = delete;
    // Taking over another list leaves the cursor before the first element.
    object_list_t& operator=(object_list_t&& other) noexcept {
        items_ = std::move(other.items_);
        cursor_ = items_.end();
        index_ = -1;
        other.cursor_ = other.items_.end();
        other.index_ = -1;
        positions_.clear();
        other.positions_.clear();
        return *this;
    }
    // Adds a record directly after the current element (at the front when there is none) and
    // makes it current.
    map_object& add_after_current();
    // Moves the cursor to the first element; false when the list is empty.
    bool first();
    // Moves the cursor to the last element, as adding records one after another leaves it; false
    // when the list is empty.
    bool last();
    // Moves the cursor to the next element (the first from "before the first"); false at the end,
    // where the cursor stays on the last element.
    bool next();
    // The current record, or nullptr when the cursor stands before the first element.
    map_object* current();
    object_ref current_ref() { return cursor_; }
    bool has_current() const { return cursor_ != items_.end(); }
    void select(object_ref ref) {
        cursor_ = ref;
        index_ = unknown_index;
    }
    // Removes the current record and drops every reference to it from draw_list. The previous
    // element becomes current (or "before the first"), so a next() loop goes on correctly.
    void remove_current(draw_list_t& draw_list);
    // Position of the current element counted from 0 (-1 when none).
    long current_index() const;
    // Makes the record at a list position (counted from 0) current; false, with the cursor left
    // where it was, when there is none. Positions are indexed once per change of the list, so
    // re-selecting a remembered position costs no walk.
    bool select_position(long position);
    // Draw-list entries must stay valid while a simulation step walks them: during a step records
    // may be added but never removed. While held, remove_current and clear throw std::logic_error
    // (which reaches the run-time error handler) instead of leaving a dangling entry behind.
    void hold_records(bool held) { held_ = held; }
    bool records_held() const { return held_; }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Stable sort by layer, comparing layers as signed 8-bit numbers.
    void sort_by_layer();
    void clear();

    std::list<map_object, record_allocator<map_object>>& items() { return items_; }
    const std::list<map_object, record_allocator<map_object>>& items() const { return items_; }

private:
    static constexpr long unknown_index = -2;
    std::list<map_object, record_allocator<map_object>> items_;
    object_ref cursor_ = items_.end();
    // Position of the cursor, kept along with it so that the engine log need not walk the list
    // for every entry; unknown_index after a jump or a sort, counted again on demand.
    mutable long index_ = -1;
    // Records by position, built on the first lookup after a change; empty while out of date.
    std::vector<object_ref> positions_;
    bool held_ = false;  // records may not be removed (a simulation step is running)
};

}  // namespace velmoor
