// Releasing what a record holds: its sounds, pictures and animation frames.
#pragma once

#include "platform/platform.h"
#include "world/map_object.h"

namespace velmoor {

// Stops and frees a sound that is still valid, and forgets the handle: handles are reused, so a
// kept number could later free another owner's sound.
void release_sound(plat::sound& s);
// Frees every sound, sprite and frame the record holds, sets the handles to 0 and clears the flags
// that say a picture is usable. Handles that are no longer valid are skipped, so a handle shared by
// records that are released one after another is freed once.
void release_handles(map_object& o);

}  // namespace velmoor
