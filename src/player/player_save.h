// The player save file: the player's numbers between runs.
#pragma once

#include <string>
#include <vector>

namespace velmoor {

// Writes the player's nine scrambled numbers, with the save under way or as a commit of its own;
// a dead player (hp <= 0) is never saved, and without a usable scrambling key nothing is written.
// True when the save file was written (or staged, inside a save).
bool save_player();
// Reads the save file into the player record (quest reward 0). Values that are missing or not
// usable (empty, not a number, not finite, no hit points) take their new-game values; without a
// save file every value does.
void load_player();
// The save file's text for the numbers in save-file order (hp, hp_max, xp, xp_needed, level,
// shield_max, axe, gold, xp_pending).
std::string player_save_text(const std::vector<double>& numbers);
// The new-game values of the player's saved numbers; the quest reward goes with them.
void reset_player();

}  // namespace velmoor
