// Respawn and saving: world snapshots, the respawn marker ("COMPASS") and the save folder, all in
// the data directory (ENGINE_SNAP_SHOT); the player's numbers are saved by player_save.
#pragma once

#include <string>

namespace velmoor {

// Saves what a world exit keeps: the world's snapshot unless the world switched respawn off
// ("MAP_USE_RESPAWN" "NO"), and the player's numbers. Called before the next world is set.
void leave_world();
// Writes the loaded world as the snapshot world_name (header, objects by layer, quest points
// still missing) and then saves the player. An empty world writes nothing at all. True when the
// snapshot was written.
bool save_world_state(const std::string& world_name);
// The respawn marker: the intro offers to continue in the world it names.
void read_compass();
void write_compass();
// Deletes the saved game: every file of the data directory except the scrambling key and the
// directory marker, which the saves of this and later runs still need.
void new_game_wipe();
// Deletes temporary files that a run killed in the middle of a save left behind.
void remove_save_leftovers();
// The path of a file in the data directory.
std::string data_path(const std::string& name);
// One clear line, once per run, in the engine log and on stderr; the game goes on without saving.
void report_save_failure(const std::string& reason);
// Whether files can be written now; reports the reason when not.
bool can_save();
// Shows the loading picture next to the health bar and flips at once (a save or a world load).
void show_save_indicator();

}  // namespace velmoor
