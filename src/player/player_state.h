// The player's fight state, shield and levels.
#pragma once

#include <cstdint>
#include <string>

namespace velmoor {

// The player record: hit points, experience, shield, gold, quests.
struct player_t {
    float shield = 0;                       // current shield charge
    uint8_t bars_dirty = 0;                 // HUD bars must be re-zoomed
    int64_t quests_remaining = 0;           // quest points still to earn in this world
    float quests_total = 0;                 // quest total shown by the quest bar
    std::string alternative_object;         // the player object's alternative definition
    uint8_t continue_available = 0;         // 9 when a saved game can be continued
};

void update_fight_timers();
void end_fight();

}  // namespace velmoor
