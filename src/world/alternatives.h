// Alternative objects that replace an object, and the children objects spawn.
#pragma once

namespace velmoor {

// Chooses the current object's alternative from its alternative names.
void choose_alternative();
// Replaces the current object by its alternative as its internal name asks (collisions, fights and
// the world pass's random change). A created alternative is left current.
void become_alternative();
// Creates the current object's alternative after it (the old record is no longer saved) and
// leaves the new record current; used when an object's life time ends.
void create_alternative();
// Lets the current object spawn a child now and then; a spawned child is left current.
void spawn_children();
// Replaces the current object by its alternative in place.
void replace_by_alternative();
// Becomes the alternative when the current object's hit points dropped below 1.
void become_alternative_if_dead();
// Marks the current object inactive and no longer saved.
void deactivate_object();

}  // namespace velmoor
