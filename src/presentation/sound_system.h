// World music: the world's song and the fight music.
#pragma once

namespace velmoor {

// Starts, keeps or stops the loaded world's song.
void update_world_music();

// Switches between the world's song and the fight song.
void set_fight_music(bool on);
}  // namespace velmoor
