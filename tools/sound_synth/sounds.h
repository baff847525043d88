// The demo game's songs and effects, each built from scratch by the synthesiser.
#pragma once

#include "synth.h"

namespace synth {

// Music loops: the buffer length is exactly one loop; its end flows into its start.
buffer title_song();    // intro.worldmap: slow, D minor, bells over strings
buffer town_song();     // the town: G major, plucked strings, light drums
buffer houses_song();   // the inner quarter and its houses: an F major music-box waltz
buffer meadow_song();   // the wild meadow: A dorian flute over a soft pad
buffer fight_song();    // fights: E minor, driving bass and drums
buffer pause_song();    // the pause and game-over dialogs: a quiet pad

// Player sounds.
buffer death_sound();
buffer level_up_sound();
buffer all_gems_sound();
buffer shield_charge_sound();
buffer win_sound();
buffer pick_up_sound();
buffer shield_sound();
buffer axe_hit_sound();
buffer hit_by_enemy_sound();

// Interface and object sounds.
buffer text_pop_up_sound();
buffer coin_sound();
buffer crate_open_sound();
buffer power_up_sound();
buffer spider_step_sound();
buffer spider_chatter_sound();
buffer spider_hiss_sound();
buffer spider_squish_sound();
buffer rune_road_sound();
buffer save_point_sound();
buffer gate_sound();

}  // namespace synth
