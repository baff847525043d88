// Alternative objects that replace an object, and the children objects spawn.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace velmoor {

// What become_alternative does to the old record before the alternative replaces it.
enum class alternative_action : int8_t {
    keep,            // stays active and colliding; its caller deals with it
    deactivate,      // is_active = 0
    drop_collision,  // collision = 0
};

// One internal name with its own way of becoming its alternative.
struct alternative_rule {
    std::string_view internal_name;
    alternative_action action;
};

// The internal names become_alternative treats by name; every other object changes only when it
// has change_on_collision and an alternative. A data checker reads the same table.
std::span<const alternative_rule> alternative_rules();

// Sets has_alternative from the current object's alternative names, taking the random pick when no
// alternative is named directly.
void choose_alternative();
// Replaces the current object by its alternative as its internal name asks (collisions, fights and
// the world pass's random change). A created alternative is left current.
void become_alternative();
// Drops the collision of an object that changes on collision and creates its alternative.
void replace_by_alternative();
// Creates the current object's alternative after it (the old record is no longer saved) and
// leaves the new record current; used when an object's life time ends.
void create_alternative();
// Becomes the alternative when the current object's hit points dropped below 1.
void become_alternative_if_dead();
// Marks the current object inactive, without collision, no longer saved and to be removed.
void deactivate_object();

// Lets the current object spawn a child now and then; a spawned child is left current.
void spawn_children();
// Spawns the current object's child number pick (0..4; another number reuses the last child
// source). The child is left current; when its definition is missing the parent stays current.
void spawn_child(int pick);
// Raises the limit on objects in view for spawning while the frame rate is high, and drops it back
// to OBJECT_LIMIT when it falls.
void adapt_object_limit();
// Sorts object_list by layer (stable) and clears resort_objects.
void sort_objects();

}  // namespace velmoor
