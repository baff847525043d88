// State of the player subsystem: the player record and the inventory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace velmoor {

// The player record's run-time part: hit points, experience, shield, gold, and fight.
// Start values are those of a new game; the save file replaces them at start-up.
struct player_t {
    float hp = 10;                          // hit points
    float hp_max = 10;                      // maximum hit points
    float level = 0;                        // level; always a whole number
    float axe = 10;                         // axe power (the player's attack)
    float shield = 0;                       // current shield charge
    float shield_max = 10;                  // full shield charge
    int32_t shield_recharge_at = 0;         // the shield does not recharge before this clock value
    uint8_t shield_visible = 0;             // 1 while the shield picture is shown on the player
    int32_t shield_visible_until = 0;       // end of the shield picture
    float xp = 0;                           // experience on the bar towards the next level
    float xp_needed = 100;                  // experience the current level needs (PLAYER_START_XP)
    float xp_pending = 0;                   // experience earned, still to move onto the bar
    int64_t gold = 0;                       // gold coins
    uint8_t in_fight = 0;                   // 1 while a fight is going on
    int64_t fight_until = 0;                // the fight ends after this clock value unless renewed
    std::string fight_symbol = "#NOTHING";  // interface picture on the player: "#FIGHT" or "#NOTHING"
    uint8_t fight_symbol_on = 0;            // 1 while the fight symbol is drawn
    float hp_ratio = 0;                     // last fractions used to size the bars
    float shield_ratio = 0;
    float xp_ratio = 0;
    uint8_t bars_dirty = 0;                 // HUD bars must be re-zoomed
    float quest_ratio = 0;                  // last fraction used to size the quest bar
};

// One carried item.
struct inventory_item {
    std::string name;                 // the object's ingame name
    plat::sprite picture = 0;         // banner picture, 80 % of its size
    std::string picture_path;         // PLAYER_CORE + the object's inventory picture path
    int32_t heal = 0;                 // hit points it restores (> 0 heals)
    int32_t poison = 0;
    int32_t power_up = 0;
    int32_t armor_up = 0;
    std::string definition;           // definition file the object was created from
};

// The inventory: what the player carries, in picking order.
struct inventory_t {
    std::vector<inventory_item> items;      // the carried items
    uint8_t respawn_inventory_pending = 1;  // the snapshot's items still have to be put back
    std::vector<std::string> dropped;       // definitions put back under the player, not yet picked up
};

}  // namespace velmoor
