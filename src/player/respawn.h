// Respawn and saving: world snapshots, the respawn marker ("COMPASS") and the save folder, all in
// the data directory (ENGINE_SNAP_SHOT); the player's numbers are saved by player_save.
#pragma once

#include <string>

namespace velmoor {

// Saves what a world exit keeps: the world's snapshot unless the world switched respawn off
// ("MAP_USE_RESPAWN" "NO"), the player's numbers and the inventory, in one commit. Called before
// the next world is set.
void leave_world();
// A save (Ctrl+S, a save point, a world exit, the error handler): the loaded world as the
// snapshot world_name (header, objects by layer, quest points still missing), the player's numbers
// and the inventory, committed together with whatever the caller staged around it. A world with
// respawn off gets no snapshot (and loses one an older save left), nor does a name outside the
// world list. An empty world writes nothing at all. True when the snapshot was written.
bool save_world_state(const std::string& world_name);
// The respawn marker: the intro offers to continue in the world it names.
void read_compass();
void write_compass();
// Deletes the saved game, in one commit: every file of the data directory except the scrambling
// key and the directory marker, which the saves of this and later runs still need, and the lock.
void new_game_wipe();
// Finishes a save that a killed run left half put in place and deletes what killed saves left
// behind (see recover_save_folder).
void remove_save_leftovers();
// The path of a file in the data directory.
std::string data_path(const std::string& name);
// One clear line, once per run, in the engine log and on stderr; the game goes on without saving.
void report_save_failure(const std::string& reason);
// Whether files can be written to the data directory now; reports the reason when not, and with
// tell also raises the player message ("Saving failed: ..." / "Speichern fehlgeschlagen: ...").
bool save_folder_writable(bool tell = true);
// The same, and a scrambling key for the player's numbers is there too.
bool can_save(bool tell = true);
// Ends a save opened with begin_save (core/save_set.h); the outermost commits, and a failed commit
// is reported as can_save reports. True when the files are on the disk.
bool finish_save(bool tell = true);
// Shows the loading picture next to the health bar and flips at once (a save or a world load).
void show_save_indicator();

}  // namespace velmoor
