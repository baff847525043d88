// World music: the world's song and the fight music.
#pragma once

namespace velmoor {

// Starts, keeps or stops the loaded world's song.
void update_world_music();

}  // namespace velmoor
