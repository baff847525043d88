// Quests: the per-world quest counter, its completion and the list of finished quests.
#pragma once

#include <string>

#include "world/map_object.h"

namespace velmoor {

// The attacked swamp town leads on to its won version once its quest is complete.
inline constexpr const char* attacked_town = "swamptown_attack.worldmap";
inline constexpr const char* won_town = "swamptown_win.worldmap";

// Counts the current object (defeated or destroyed) towards the world's quest, and grants the
// reward while the quest stays complete.
void count_quest_object();
// What a completed quest changes beyond the reward: the attacked swamp town leads on to its won
// version, which is remembered in the quest-done list.
void complete_world_quest();
// Appends a world file name to the quest-done list (once: a name already listed is not repeated).
void append_quest_done(const std::string& world_name);
// Whether the quest-done list holds this world file name on a complete line; a torn last line
// does not count.
bool quest_done(const std::string& world_name);
}  // namespace velmoor
