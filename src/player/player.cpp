// The player's shield recharge, experience flow, bar sizes, levels and event sounds.
#include "player/player.h"

#include <cmath>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "presentation/screen_message.h"

namespace velmoor {
namespace {

void zoom_bar(plat::sprite bar, float full_width, float fraction, float height) {
    plat::zoom_sprite(bar, whole_pixels(full_width * fraction), whole_pixels(height));
}

void play_once(plat::sound s) {
    if (plat::sound_valid(s)) plat::play_sound(s, 100);
}

}  // namespace

void recharge_shield() {
    player_t& p = g.player;
    if (plat::clock_ms() > p.shield_recharge_at && p.shield < p.shield_max) {
        p.shield += 0.1f;
        if (p.shield > p.shield_max) {
            p.shield = p.shield_max;
            if (p.in_fight == 1) play_once(g.player_core.player_sound_on_shield_charge);
        }
        p.bars_dirty = 1;
    }
}

void drip_experience() {
    player_t& p = g.player;
    if (p.xp_pending > 0) {
        p.xp_pending -= 1;
        p.xp += 1;
        p.bars_dirty = 1;
    }
}

void update_bars() {
    player_t& p = g.player;
    const player_core_t& c = g.player_core;
    p.hp_ratio = p.hp / p.hp_max;
    zoom_bar(c.health_bar_sprite, c.player_health_bar_width, p.hp_ratio, c.player_health_bar_height);
    // At most one level per call; experience above the threshold is discarded.
    if (p.xp > p.xp_needed) {
        p.level += 1;
        p.xp = 0;
        p.xp_needed *= 1.1f;
        p.hp_max *= 1.01f;
        p.shield_max *= 1.01f;
        p.shield = p.shield_max;
        p.hp = p.hp_max;
        raise_screen_message("Level Up!", "Level Up!", false);
        play_player_event_sound(event_level_up);
        p.bars_dirty = 1;
    }
    p.shield_ratio = p.shield / p.shield_max;
    zoom_bar(c.shield_bar_sprite, static_cast<float>(c.player_shield_bar_width), p.shield_ratio,
             static_cast<float>(c.player_shield_bar_height));
    p.xp_ratio = p.xp / p.xp_needed;
    zoom_bar(c.xp_bar_sprite, c.player_xp_bar_width, p.xp_ratio, c.player_xp_bar_height);
    if (p.hp < 1 && g.run.loaded_world_entry != "intro.worldmap") g.run.game_state = state_game_over;
    if (g.world.switches.quest_system_active == 1) {
        p.quest_ratio = g.world.switches.quests_done_shown / g.world.switches.quests_total;
        zoom_bar(c.quest_bar_sprite, c.player_quest_bar_width, p.quest_ratio, c.player_quest_bar_height);
        p.bars_dirty = 1;
    }
}

void play_player_event_sound(int event) {
    const player_core_t& c = g.player_core;
    switch (event) {
    case event_all_gems: play_once(c.player_sound_on_found_all_gems); break;
    case event_level_up: play_once(c.player_sound_on_level_up); break;
    case event_win:
        plat::stop_sound(g.world.switches.world_song);
        play_once(c.player_sound_on_win);
        break;
    case event_pick_up: play_once(c.player_inventory_pick_up_sound); break;
    default: break;  // event 1 and unknown numbers play nothing
    }
}

// Fights are not built yet.
void update_fight_timers() {}
void end_fight() {}
// Stand-ins until the fights of the player record are built.
int enemy_strikes_player(int) { return 0; }
void auto_heal() {}

}  // namespace velmoor
