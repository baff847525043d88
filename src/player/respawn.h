// Respawn marker, player save file and world snapshots.
#pragma once

#include <string>

namespace velmoor {

void read_compass();
void write_compass();
// Loads the player save file; without one the player gets new-game values.
void load_player();
// The new-game values of the player's saved numbers; the quest reward goes with them.
void reset_player();
// Saves the world being left as a snapshot, together with the player.
void save_world_state(const std::string& world_name);
// Saves what a world transition leaves behind: the world (unless it keeps no snapshot) and the player.
void leave_world();

// Writes the player's numbers to the save file.
void save_player();
// Deletes every saved world snapshot (a new game).
void new_game_wipe();
}  // namespace velmoor
