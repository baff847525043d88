// World music and object sounds.
#pragma once

namespace velmoor {

void update_world_music();
// Plays the current object's sound for an event code (32 = created, 30 = removed, ...).
void play_object_sound(int event);

}  // namespace velmoor
