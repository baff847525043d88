// The frame update cycle: the window-event poll, the simulation step and the per-step effects.
#include "simulation/frame_update.h"
#include "simulation/see_through.h"

#include <algorithm>

#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/inventory.h"
#include "player/player.h"
#include "simulation/collisions.h"
#include "simulation/fights.h"
#include "simulation/input.h"
#include "simulation/movement.h"
#include "world/alternatives.h"
#include "world/definition_reader.h"
#include "world/object_sound.h"

namespace velmoor {

namespace {

// Procedures called here work on the current object and may leave another one current, so each
// call starts from the entry's own record.
void make_current(object_ref ref) { g.world.objects.select(ref); }

// A step for the entry at index `entry` of draw_list, whose sprite is valid.
void act(object_ref ref, int32_t entry) {
    frame_t& f = g.frame;
    map_object& o = *ref;
    // Only the world pass unloads records, so the definition part stays put during the step.
    object_details& d = o.d();
    restore_intensity();
    spawn_children();
    make_current(ref);

    d.intensity -= d.fade_out_per_tick;
    if (d.intensity < 0) {
        d.intensity = 0;
        o.is_active = 0;
        o.remove = 1;
    }
    g.frame.fight_symbol_tick = 1;

    if (d.is_player == 1) {
        f.mover_entry = entry;
        move_object(mover_kind::player);
        make_current(ref);
        check_idle();
        update_fight_timers();
        make_current(ref);
        play_object_sound(sound_event_move);
        snapshot_t& s = g.snapshot;
        s.player_screen_x = static_cast<float>(o.x) + g.world.offset_x;
        s.player_screen_y = static_cast<float>(o.y) + g.world.offset_y;
        respawn_inventory_items(static_cast<float>(o.x), static_cast<float>(o.y));
        make_current(ref);
        s.player_sprite = d.sprite;
        s.player_pos_x = static_cast<float>(o.x);
        s.player_pos_y = static_cast<float>(o.y);
        s.player_layer = d.auto_layer;
        s.player_weapon_definition = d.weapon_create_paths_ai42.str();
    }
    if (d.is_enemy == 1) {
        f.mover_entry = entry;
        if (d.weapon_timeout != 0) f.weapon_entry = entry;
        if (d.does_attack != 0) f.attacker_attack = d.attack;
        move_object(mover_kind::enemy);
        make_current(ref);
        play_object_sound(sound_event_move);
        make_current(ref);
    }
    rotate_effects();
    play_object_sound(sound_event_none);
}

// Every object the last world pass found in view and that asked for updates acts once.
void object_pass() {
    world_t& world = g.world;
    g.frame.player_collided = 0;
    // By index and with the size read afresh: the entries stay put during a step, since records
    // are only created here and removed by the world pass alone, which the list enforces.
    world.objects.hold_records(true);
    for (size_t k = 0; k < world.draw_list.size(); ++k) {
        // A step of a world that spawns without bound can take long, and a signal ends the
        // program when the next pass begins: the rest of this step is left out.
        if (plat::termination_requested() != 0) break;
        const object_ref ref = world.draw_list[k];
        make_current(ref);
        if (plat::sprite_valid(ref->cd().sprite)) act(ref, static_cast<int32_t>(k));
        make_current(ref);
        update_enemy_health_bar();
    }
    world.objects.hold_records(false);
}

}  // namespace

void poll_window_event() {
    if (plat::take_window_event() != plat::window_event::left_double_click) return;
    if (g.run.current_world != intro_world) g.run.game_state = state_pause_question;
}

void simulation_step() {
    frame_t& f = g.frame;
    if (plat::window_minimised()) return;
    const int32_t now = plat::clock_ms();
    if (f.next_step_at >= now) return;
    // No catch-up: the next deadline counts from this step, so a slow frame slows the game.
    f.next_step_at = static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(g.settings.ticks));

    if (g.input.controller_connected == 0 && g.settings.controller_only_mode == 1)
        g.run.game_state = state_controller_lost;
    if (g.settings.controller_only_mode == 0) {
        read_input(input_device::keyboard, input_mode::act);
        read_input(input_device::controller, input_mode::act);
    } else {
        read_input(input_device::controller, input_mode::act);
    }
    expire_multiplier();
    // The end screen still takes input, but the world stands still.
    if (g.run.game_state == state_end_screen) return;

    object_pass();
    g.world.offset_x += g.world.switches.auto_scroll_x;
    g.world.offset_y += g.world.switches.auto_scroll_y;
}

void rotate_effects() {
    map_object* current = g.world.objects.current();
    if (!current) return;
    object_details& o = current->d();
    if (o.random_rotate != 0)
        plat::rotate_sprite(o.sprite, static_cast<float>(random_upto_rounded(o.random_rotate)));
    if (o.random_transparency > 0) o.intensity = static_cast<float>(random(static_cast<uint64_t>(o.random_transparency)));
    if (o.manual_rotate != 0) plat::rotate_sprite_by(o.sprite, o.manual_rotate);
    if (o.auto_rotate != 0) plat::rotate_sprite_by(o.sprite, o.auto_rotate);
    if (o.touch_collision != 0) touch_check();
    // Rolled for every object, as the generator's sequence depends on it.
    if (random(static_cast<uint64_t>(std::max<int32_t>(o.use_random_shadow_color, 0))) == 1) {
        const uint64_t red = random(255), green = random(255), blue = random(255);
        o.shadow_color = static_cast<int32_t>(red + green * 256 + blue * 65536);
    }
}

}  // namespace velmoor
