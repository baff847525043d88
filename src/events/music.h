// World music: the world's song and the fight music that replaces it while the player fights.
#pragma once

namespace velmoor {

// Stops and frees the loaded world's song (the world change calls it before reading a world).
void release_world_song();

// Starts, keeps or stops the loaded world's song after a world load, a change of the sound
// switch or of the fight state: it loops while sound is on and the player is not fighting.
void update_world_music(bool fighting);

// With on (the player fights), starts the fight song looping unless it already plays; with off,
// stops it. The sound switch does not silence it.
void set_fight_music(bool on);

}  // namespace velmoor
