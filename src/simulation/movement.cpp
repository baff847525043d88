// Movement: the player's input and transporters, the enemies' AI, the four ways of making a step
// (with or without collision, player or not) and the scrolling at the screen margins.
#include "simulation/movement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "simulation/collisions.h"
#include "simulation/input.h"
#include "world/object_sound.h"

namespace velmoor {
namespace {

// The order in which a colliding mover's direction is tried within one step: after a bounce
// from up or from left the reverse step follows at once, from right or down it waits a step.
constexpr int32_t tried_directions[] = {dir_up, dir_left, dir_right, dir_down};

void face(object_details& d, int32_t direction) {
    d.direction = direction;
    d.anim_direction = direction;
}

// Cases A and C: a free step of the player, scrolling the world instead at the margins.
void player_free_step(map_object& o) {
    object_details& d = o.d();
    const run_t& r = g.run;
    const double sy = static_cast<double>(o.y) + g.world.offset_y;
    const double sx = static_cast<double>(o.x) + g.world.offset_x;
    switch (d.direction) {
    case dir_up:
        if (sy - d.move_y <= r.scroll_margin_top) scroll_world(dir_up);
        else o.y = step_position(o.y, -d.move_y);
        break;
    case dir_down:
        if (sy + d.move_y >= r.scroll_margin_bottom) scroll_world(dir_down);
        else o.y = step_position(o.y, d.move_y);
        break;
    case dir_left:
        if (sx - d.move_x <= r.scroll_margin_left) scroll_world(dir_left);
        else o.x = step_position(o.x, -d.move_x);
        break;
    case dir_right:
        if (sx + d.move_x >= r.scroll_margin_right) scroll_world(dir_right);
        else o.x = step_position(o.x, d.move_x);
        break;
    default: break;
    }
}

// Case B: an object without collision stays inside the screen.
void screen_bound_step(map_object& o) {
    object_details& d = o.d();
    const double sy = static_cast<double>(o.y) + g.world.offset_y;
    const double sx = static_cast<double>(o.x) + g.world.offset_x;
    switch (d.direction) {
    case dir_up:
        if (sy - d.move_y > 0) o.y = step_position(o.y, -d.move_y);
        break;
    case dir_down:
        if (sy + d.move_y < g.run.engine_internal_screen_h) o.y = step_position(o.y, d.move_y);
        break;
    case dir_left:
        if (sx - d.move_x > 0) o.x = step_position(o.x, -d.move_x);
        break;
    case dir_right:
        if (sx + d.move_x < g.run.engine_internal_screen_w) o.x = step_position(o.x, d.move_x);
        break;
    default: break;
    }
}

// Case D's free step: no margins and no limits.
void plain_step(map_object& o) {
    object_details& d = o.d();
    switch (d.direction) {
    case dir_up: o.y = step_position(o.y, -d.move_y); break;
    case dir_down: o.y = step_position(o.y, d.move_y); break;
    case dir_left: o.x = step_position(o.x, -d.move_x); break;
    case dir_right: o.x = step_position(o.x, d.move_x); break;
    default: break;
    }
}

// Cases C and D: each direction is tried against the mover's own direction at that moment, so a
// second step follows only when the contact rules turned the mover around.
void colliding_step(object_ref mover, bool is_player) {
    frame_t& f = g.frame;
    object_list_t& list = g.world.objects;
    f.mover_index = list_position_of(mover);
    if (is_player) f.attacker_attack = mover->cd().attack;
    for (int32_t d : tried_directions) {
        if (mover->cd().direction != d) continue;
        list.select(mover);
        check_collision(d, mover->cd().sprite);
        if (f.collision_found != 0) continue;
        list.select(mover);
        if (is_player) player_free_step(*mover);
        else plain_step(*mover);
    }
}

void make_step(object_ref mover) {
    const object_details& d = mover->cd();
    const bool is_player = d.is_player == 1;
    if (d.collision == 0) {
        if (is_player) player_free_step(*mover);
        else screen_bound_step(*mover);
        return;
    }
    colliding_step(mover, is_player);
    if (!is_player && mover->cd().direction != dir_none) {
        g.world.objects.select(mover);
        play_object_sound(sound_event_move);
    }
}

// Turns the keys and the stick into the player's direction; false when the player may not move
// in this step (a shot was just fired, or an NPC text is open).
bool player_input(map_object& o) {
    object_details& d = o.d();
    d.direction = dir_none;
    if (g.snapshot.shot_delay_until > plat::clock_ms() || g.npc_text.npc_window_open == 1) return false;
    if (g.input.controller_connected == 1) {
        // 0 means the pad is gone since the last detection: no direction either.
        const int stick = controller_direction(stick_left);
        if (stick != dir_none && stick != 0) {
            note_input();
            face(d, stick);
        }
    }
    if (g.settings.controller_only_mode == 0) {
        // The step's input reading took the keyboard snapshot, so a key that went down in this
        // pass moves the player in this step.
        const int key = keyboard_direction();
        if (key != dir_none) {
            note_input();
            face(d, key);
        }
    }
    g.snapshot.player_direction = d.anim_direction;
    if (g.frame.transport_direction != 0) face(d, g.frame.transport_direction);
    return true;
}

}  // namespace

int32_t opposite_direction(int32_t direction) {
    switch (direction) {
    case dir_up: return dir_down;
    case dir_down: return dir_up;
    case dir_left: return dir_right;
    case dir_right: return dir_left;
    default: return direction;
    }
}

int64_t step_position(int64_t position, double step) {
    if (!std::isfinite(step)) return position;
    constexpr double low = std::numeric_limits<int32_t>::min(), high = std::numeric_limits<int32_t>::max();
    return round_even(std::clamp(static_cast<double>(position) + step, low, high));
}

void move_object(mover_kind kind) {
    object_list_t& list = g.world.objects;
    if (!list.current()) return;
    const object_ref mover = list.current_ref();
    if (kind == mover_kind::player) {
        if (!player_input(*mover)) return;
    } else {
        enemy_ai();
        list.select(mover);
    }
    make_step(mover);
}

void scroll_world(int32_t direction) {
    map_object* o = g.world.objects.current();
    if (!o) return;
    object_details& d = o->d();
    world_t& w = g.world;
    // A speed that is no number, or one that runs the offsets out of range, would spoil the
    // offsets for good: such a step is not made.
    const bool up_down = direction == dir_up || direction == dir_down;
    const double offset = up_down ? w.offset_y : w.offset_x, speed = up_down ? d.move_y : d.move_x;
    if (!(std::abs(offset) + std::abs(speed) < 1e38)) return;
    switch (direction) {
    case dir_up:
        w.offset_y += d.move_y;
        o->y = step_position(o->y, -d.move_y);
        face(d, dir_up);
        break;
    case dir_down:
        w.offset_y -= d.move_y;
        o->y = step_position(o->y, d.move_y);
        face(d, dir_down);
        break;
    case dir_left:
        w.offset_x += d.move_x;
        o->x = step_position(o->x, -d.move_x);
        d.direction = dir_left;
        break;
    case dir_right:
        w.offset_x -= d.move_x;
        o->x = step_position(o->x, d.move_x);
        face(d, dir_right);
        break;
    default: break;
    }
}

void enemy_ai() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    object_details& d = o->d();
    if (d.follow_player != 0) {
        follow_player_step();
        return;
    }
    // Automatic movement only chooses the pictures and the speed: with a negative speed a step
    // "right" goes left.
    if (d.auto_move_x > 0) {
        d.anim_direction = dir_right;
        d.move_x = d.auto_move_x;
    } else if (d.auto_move_x < 0) {
        d.anim_direction = dir_left;
        d.move_x = d.auto_move_x;
    }
    if (d.auto_move_y > 0) {
        d.anim_direction = dir_down;
        d.move_y = d.auto_move_y;
    } else if (d.auto_move_y < 0) {
        d.anim_direction = dir_up;
        d.move_y = d.auto_move_y;
    }
    switch (d.ai_kind) {
    case 2:  // #AI_RANDOM_MOVE: each turn has a chance of 1 in 101 per step
        play_object_sound(sound_event_move);
        if (random(100) == 25) face(d, dir_left);
        if (random(100) == 50) face(d, dir_right);
        if (random(100) == 75) face(d, dir_up);
        if (random(100) == 100) face(d, dir_down);
        if (random(100) == 1) d.direction = dir_none;
        break;
    case 3: {  // #AI_RANDOM_FAST_MOVE
        play_object_sound(sound_event_move);
        const uint64_t r = random(100);
        if (r < 25) face(d, dir_left);
        else if (r > 25 && r < 50) face(d, dir_right);
        else if (r > 50 && r < 75) face(d, dir_up);
        else if (r > 75) face(d, dir_down);
        break;
    }
    case 4: {  // #AI_STATIC_MOVE
        play_object_sound(sound_event_move);
        const std::string_view named = d.use_default_direction.view();
        if (named.empty()) {
            if (d.move_x > 0) face(d, dir_right);
            else if (d.move_x < 0) face(d, dir_left);
            if (d.move_y > 0) face(d, dir_down);
            else if (d.move_y < 0) face(d, dir_up);
        } else if (named == "#UP") face(d, dir_up);
        else if (named == "#DOWN") face(d, dir_down);
        else if (named == "#LEFT") face(d, dir_left);
        else if (named == "#RIGHT") face(d, dir_right);
        break;
    }
    case 5:  // #AI_CHANGE_DIRECTION: the enemy itself turns back on every step
        play_object_sound(sound_event_move);
        d.direction = opposite_direction(d.direction);
        d.anim_direction = opposite_direction(d.anim_direction);
        break;
    case 6:  // #AI_PARENT_DIRECTION: keeps the direction it was spawned with
        break;
    default:  // #AI_NO_MOVE, and no kind at all
        face(d, dir_none);
        break;
    }
    // Flee: the enemy runs the way the player faces.
    if (random_roll(d.random_flee) == 1) d.direction = g.snapshot.player_direction;
}

void follow_player_step() {
    map_object* o = g.world.objects.current();
    if (!o) return;
    object_details& d = o->d();
    const snapshot_t& s = g.snapshot;
    const int64_t px = round_even(static_cast<double>(s.player_screen_x) - g.world.offset_x);
    const int64_t py = round_even(static_cast<double>(s.player_screen_y) - g.world.offset_y);
    if (o->x < px && random_roll(d.follow_player) == 1) face(d, dir_right);
    if (o->x > px && random_roll(d.follow_player) == 1) face(d, dir_left);
    if (o->y < py && random_roll(d.follow_player) == 1) face(d, dir_down);
    if (o->y > py && random_roll(d.follow_player) == 1) face(d, dir_up);
}

}  // namespace velmoor
