// The player's fight state, shield and levels.
#pragma once

#include <cstdint>
#include <string>

namespace velmoor {

// The player record's run-time part: hit points, experience, shield, gold, fight and quests.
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
    int64_t quests_remaining = 0;           // quest points still to earn in this world
    int32_t quests_done = 0;                // quest points earned in this world
    float quests_done_shown = 0;            // copy of quests_done for the bar and the HUD text
    float quests_total = 0;                 // quest total shown by the quest bar
    float quest_ratio = 0;                  // last fraction used to size the quest bar
    std::string alternative_object;         // the player object's alternative definition
    uint8_t continue_available = 0;         // 9 when a saved game can be continued
};

// Player event numbers of play_player_event_sound.
enum player_event : int {
    event_all_gems = 0,
    event_nothing = 1,
    event_level_up = 2,
    event_win = 3,
    event_pick_up = 4,
};

// One step of shield recharge (0.1 per displayed frame once the defence time has passed).
void recharge_shield();
// Moves one point of pending experience onto the bar; the world pass runs it before update_bars.
void drip_experience();
// Sizes the health, shield, XP and quest bars to their fractions, applies a pending level-up
// and detects death outside the intro world.
void update_bars();
// Plays the player's sound for an event number (nothing for unknown numbers or missing sounds).
void play_player_event_sound(int event);
void update_fight_timers();
void end_fight();

}  // namespace velmoor
