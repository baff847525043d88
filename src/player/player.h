// The player's fight state, shield and levels.
#pragma once

#include "player/player_state.h"

namespace velmoor {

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
// Hides the shield picture when its time is up and ends a fight 10000 ms after its last blow.
void update_fight_timers();
// Ends a running fight at once (a world is loaded).
void end_fight();

// Modes of enemy_strikes_player.
enum strike_mode : int {
    strike_player_touch = 0,  // the player ran into an enemy
    strike_enemy_contact = 1, // an enemy ran into the player
    strike_axe_hit = 9,       // the player's axe hit an enemy: the fight starts, nobody is hurt
};
// Resolves one blow of the current object (an enemy) in the given mode: -1 when the shield took
// it, else 0. Starts or renews the fight, and sets game over when the hit points fall below 1.
int enemy_strikes_player(int mode);
// Heals from the inventory's first healing item when the hit points are below a quarter.
void auto_heal();

}  // namespace velmoor
