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
buffer swamp_song();    // the swamp village and its houses: E minor flute over mud, a little eerie
buffer swamp_attack_song();  // the spiders' attack on the village: C minor, toms and a plucked ostinato
buffer dungeon_song();  // caves and vault: A minor, sparse bell notes, drips and echoes
buffer temple_song();   // the dark temple: D minor, slow, a tolling bell
buffer moor_song();     // the high moor: lydian D, flute and wide pads
buffer end_song();      // the end world: D major, the warm close of the journey

// Player sounds.
buffer death_sound();
buffer level_up_sound();
buffer all_gems_sound();
buffer shield_charge_sound();
buffer win_sound();
buffer pick_up_sound();
buffer shield_sound();
buffer axe_hit_sound();
buffer axe_throw_sound();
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

// The journey's objects (the swamp, the caves, the temple, the moor).
buffer egg_hatch_sound();
buffer brood_sound();
buffer spider_mother_sound();
buffer spider_mother_squish_sound();
buffer boulder_roll_sound();
buffer flame_sound();
buffer lever_sound();
buffer iron_gate_sound();
buffer slime_sound();
buffer cockroach_step_sound();
buffer cockroach_hiss_sound();
buffer cockroach_crunch_sound();
buffer gem_sound();
buffer crate_step_sound();

}  // namespace synth
