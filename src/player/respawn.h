// Respawn and saving: world snapshots, the player save file and the respawn marker ("COMPASS"),
// all in the data directory (ENGINE_SNAP_SHOT).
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
// Writes the player's nine scrambled numbers; a dead player (hp <= 0) is never saved, and without
// a usable scrambling key nothing is written. True when the save file was written.
bool save_player();
// Reads the save file into the player record (quest reward 0). Values that are missing or not
// usable (empty, not a number, not finite, no hit points) take their new-game values; without a
// save file every value does.
void load_player();
// The new-game values of the player's saved numbers; the quest reward goes with them.
void reset_player();
// The respawn marker: the intro offers to continue in the world it names.
void read_compass();
void write_compass();
// Deletes the saved game: every file of the data directory except the scrambling key and the
// directory marker, which the saves of this and later runs still need.
void new_game_wipe();
// Deletes temporary files that a run killed in the middle of a save left behind.
void remove_save_leftovers();
// Shows the loading picture next to the health bar and flips at once (a save or a world load).
void show_save_indicator();

}  // namespace velmoor
