// The object sound step: the event sounds a map object plays from its own sound handles.
#pragma once

namespace velmoor {

// Object sound events.
constexpr int sound_event_none = -1;     // only the rotation and random sounds apply
constexpr int sound_event_move = 26;     // the object moves (player and enemies, every step)
constexpr int sound_event_remove = 30;   // the object is destroyed, or a gate opens
constexpr int sound_event_create = 32;   // the object was created during play

// Plays the current object's sound for an event code, then keeps its rotation sound going and
// rolls for its random sound. An inactive object stays silent.
void play_object_sound(int event);

}  // namespace velmoor
