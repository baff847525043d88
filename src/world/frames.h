// Animation frame sets of map objects and the shared cache of main pictures.
#pragma once

#include <cstdint>
#include <span>

#include "world/map_object.h"

namespace velmoor {

// One frame folder and the record fields of its set.
struct frame_folder {
    const char* name;                                 // folder below the object's animation folder
    int32_t direction;                                // direction code whose frames it holds
    plat::sprite (object_details::*frames)[frame_slots];  // the set's sprites
    flag object_details::*present;                        // the set has at least one frame
    int8_t object_details::*current;                      // index of the frame shown
    int8_t object_details::*last;                         // index of the last loaded frame
    float angle;                                      // added to the base angle of every frame
};

// The five frame folders: LEFT/, RIGHT/, UP/, DOWN/ and DEFAULT/ (direction none).
std::span<const frame_folder> frame_folders();
// The folder of a direction code; nullptr for codes without frames.
const frame_folder* frame_folder_of(int32_t direction);

// Loads the five frame sets of the current record from base_dir + ANIM_PATH + internal_name +
// "/" + LEFT/, RIGHT/, UP/, DOWN/, DEFAULT/ (files "<n>.<type>"), rotates them once, and sets the
// presence flags, frame indices, frame_interval and next_frame_at. Frames the record still holds
// from an earlier load are freed first. Full-screen objects get no frames.
void load_frame_sets();

// Gives the current record its own copy of the cached master picture of `file`, loading and
// caching it on first use; a missing picture gives the placeholder at round(w) x round(h). Any
// main sprite the record still holds is freed first.
void cached_sprite();

// Frees every master picture of the cache and empties it. Copies held by objects stay valid.
void flush_sprite_cache();

}  // namespace velmoor
