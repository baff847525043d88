// The player save file: the player's numbers between runs.
#pragma once

namespace velmoor {

// Writes the player's nine scrambled numbers; a dead player (hp <= 0) is never saved, and without
// a usable scrambling key nothing is written. True when the save file was written.
bool save_player();
// Reads the save file into the player record (quest reward 0). Values that are missing or not
// usable (empty, not a number, not finite, no hit points) take their new-game values; without a
// save file every value does.
void load_player();
// The new-game values of the player's saved numbers; the quest reward goes with them.
void reset_player();

}  // namespace velmoor
