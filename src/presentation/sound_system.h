// World music and object sounds.
#pragma once

namespace velmoor {

// Object sound events.
constexpr int sound_event_none = -1;     // only the rotation and random sounds apply
constexpr int sound_event_move = 26;     // the object moves (player and enemies, every step)
constexpr int sound_event_remove = 30;   // the object is destroyed, or a gate opens
constexpr int sound_event_create = 32;   // the object was created during play

void update_world_music();
// The object sound step: plays the current object's sound for an event code, then its rotation
// and random sounds.
void play_object_sound(int event);

}  // namespace velmoor
