// The player's blows and fights, healing, shield recharge, experience flow, bar sizes, levels and
// event sounds.
#include "player/player.h"

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "events/music.h"
#include "events/screen_message.h"
#include "platform/platform.h"
#include "player/inventory.h"

namespace velmoor {
namespace {

// The fraction shrinks only the width: 200 at 0.25 becomes 50, while the height stays full.
void zoom_bar(plat::sprite bar, float full_width, float fraction, float height) {
    plat::zoom_sprite(bar, whole_pixels(full_width * fraction), whole_pixels(height));
}

void play_once(plat::sound s) {
    if (plat::sound_valid(s)) plat::play_sound(s, 100);
}

}  // namespace

// Adds a tenth of a point per call once the delay set by the last blow has passed. With a maximum
// of 50, 49.95 rises to 50.05 and is cut back to 50; that cut also triggers the charge sound, but
// only during a fight.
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

// Moves one point per call, so a reward of 50 takes 50 calls to arrive.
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
        raise_screen_message("Stufe aufgestiegen!", "Level Up!", false);
        play_player_event_sound(event_level_up);
        p.bars_dirty = 1;
    }
    p.shield_ratio = p.shield / p.shield_max;
    zoom_bar(c.shield_bar_sprite, static_cast<float>(c.player_shield_bar_width), p.shield_ratio,
             static_cast<float>(c.player_shield_bar_height));
    p.xp_ratio = p.xp / p.xp_needed;
    zoom_bar(c.xp_bar_sprite, c.player_xp_bar_width, p.xp_ratio, c.player_xp_bar_height);
    if (p.hp < 1 && g.run.loaded_world_entry != intro_world) g.run.game_state = state_game_over;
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
        // The world's song stops first so that it does not play over the winning sound.
        plat::stop_sound(g.world.switches.world_song);
        play_once(c.player_sound_on_win);
        break;
    case event_pick_up: play_once(c.player_inventory_pick_up_sound); break;
    default: break;  // event 1 and unknown numbers play nothing
    }
}

namespace {

constexpr int64_t fight_length_ms = 10000;

// Called again for each further blow, which moves the end of the fight: a blow at 5000 ms ends it
// at 15000, another at 8000 at 18000. The sum is made in 64 bits so that it cannot overflow.
void start_fight(int32_t now) {
    player_t& p = g.player;
    p.in_fight = 1;
    p.fight_symbol = "#FIGHT";
    p.fight_symbol_on = 1;
    p.fight_until = static_cast<int64_t>(now) + fight_length_ms;
}

// Changes only the player's state; callers switch the music back afterwards, as update_world_music
// and set_fight_music come after it.
void stop_fight() {
    player_t& p = g.player;
    p.in_fight = 0;
    p.fight_symbol = "#NOTHING";
    p.fight_symbol_on = 0;
}

// A sound that is still playing is not started again, so that blows in quick succession do not
// pile up their sounds.
void play_unless_playing(plat::sound s) {
    if (plat::sound_valid(s) && plat::sound_state(s) != plat::sound_status::playing) plat::play_sound(s, 100);
}

// Adds as unsigned because signed overflow would be undefined behaviour.
int32_t clock_after(int32_t now, int32_t ms) {
    return static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(ms));
}

// The shield took a blow (negative): it loses the margin by which its roll beat the attack.
void shield_absorbs(int64_t blow, int32_t now) {
    player_t& p = g.player;
    const player_core_t& c = g.player_core;
    // The blow is negative, so adding it lowers the charge: 20 with a blow of -5 leaves 15.
    p.shield += static_cast<float>(blow);
    p.shield_recharge_at = clock_after(now, c.player_defence_timer);
    p.shield_visible = 1;
    p.shield_visible_until = clock_after(now, c.player_shield_show_timer);
    if (p.shield > 0) {
        const std::string number = std::to_string(blow);
        raise_screen_message("Schild: " + number, "Shield: " + number, false);
    }
    // Also after the message above: a charge below 1 cannot absorb a useful blow any more.
    if (p.shield < 1) {
        p.shield = 0;
        raise_screen_message("Schild zerbrochen!", "Shield broken!", false);
    }
    play_unless_playing(c.player_shield_sound);
}

// The world song and the fight song follow the fight state that was just set.
void follow_fight_music() {
    const bool fighting = g.player.in_fight != 0;
    update_world_music(fighting);
    set_fight_music(fighting);
}

}  // namespace

int enemy_strikes_player(int mode) {
    player_t& p = g.player;
    const int32_t now = plat::clock_ms();
    if (mode == strike_axe_hit) {
        start_fight(now);
        follow_fight_music();
    } else if (const map_object* enemy = g.world.objects.current(); enemy && enemy->cd().does_attack == 1) {
        p.bars_dirty = 1;
        start_fight(now);
        const int64_t attack = enemy->cd().attack;
        const auto attack_roll = static_cast<int64_t>(random(attack > 0 ? static_cast<uint64_t>(attack) : 0));
        const auto shield_roll = static_cast<int64_t>(random_upto_rounded(p.shield));
        const int64_t blow = attack_roll - shield_roll;
        if (blow < 0) {
            shield_absorbs(blow, now);
            return -1;
        }
        play_unless_playing(g.player_core.player_hit_by_enemy_sound);
        p.shield_recharge_at = clock_after(now, g.player_core.player_defence_timer);
        p.hp -= static_cast<float>(blow);
        p.shield_visible = 0;
        auto_heal();
        follow_fight_music();
    }
    if (p.hp < 1) {
        p.hp = 0;
        g.run.game_state = state_game_over;
    }
    return 0;
}

void auto_heal() {
    player_t& p = g.player;
    // Below a quarter of the maximum; no hit points at all give an infinite quotient, negative
    // ones a negative quotient and no healing.
    if (!(p.hp_max / p.hp > 4)) return;
    // Asked for only after the threshold test, because the call uses the item up. With a maximum
    // of 100, 25 hit points do not heal but 24 do, by one item per call.
    const int heal = take_heal_item();
    if (heal <= 0) return;
    p.hp += static_cast<float>(heal);
    if (p.hp > p.hp_max) p.hp = p.hp_max;
}

void update_fight_timers() {
    player_t& p = g.player;
    const int32_t now = plat::clock_ms();
    if (now > p.shield_visible_until) p.shield_visible = 0;
    if (p.in_fight == 1 && now > p.fight_until) {
        stop_fight();
        p.shield_visible = 0;
        follow_fight_music();
    }
}

void end_fight() {
    if (g.player.in_fight != 1) return;
    stop_fight();
    follow_fight_music();
}

}  // namespace velmoor
