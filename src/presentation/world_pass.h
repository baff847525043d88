// The world pass: visibility, resources and drawing of every object, once per frame.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "player/player_state.h"
#include "world/map_object.h"

namespace velmoor {

// Moves the swaying shadow offset one world pass on.
void sway_shadow();
// Sorts when asked, clears the screen, decides visibility of every object, loads and frees their
// resources, applies the per-frame effects, draws them, rebuilds draw_list and removes the objects
// marked for removal.
void world_pass();
// Releases the current object: stops and frees its sounds and sprites and marks it undefined. A
// record that is not saved (do_not_save) or lives for a time (life_time) is deleted from the list
// instead, with its draw_list references; the cursor then stands on the element before it.
// Returns true when the record was deleted.
bool unload_object();
}  // namespace velmoor
