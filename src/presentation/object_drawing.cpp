// Drawing of one object in view: its picture or animation frame with its shadow, and what is
// drawn on it (fight symbol, quest marker, price tag, health bar, danger sign).
#include "presentation/object_drawing.h"

#include <cmath>
#include <string>

#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "player/prices.h"
#include "presentation/controls_panel.h"
#include "world/frames.h"

namespace velmoor {

namespace {

constexpr int gui_font = 3;
constexpr uint32_t white = 0xFFFFFF;
constexpr uint32_t price_shade = 50 + 50 * 256 + 50 * 65536;

// Shadow colours are packed RGB; the top byte must stay clear of the platform's "no tint".
uint32_t tint_of(int32_t colour) { return static_cast<uint32_t>(colour) & 0xFFFFFF; }

// The interface element named by the player's fight symbol; an unknown name keeps the last one.
const interface_element* fight_symbol() {
    world_pass_t& pass = g.pass;
    const std::vector<interface_element>& elements = pass.interface_elements;
    for (size_t k = 0; k < elements.size(); ++k)
        if (elements[k].name == g.player.fight_symbol) {
            pass.fight_element = static_cast<int32_t>(k);
            break;
        }
    if (pass.fight_element < 0 || pass.fight_element >= static_cast<int32_t>(elements.size())) return nullptr;
    return &elements[static_cast<size_t>(pass.fight_element)];
}

// A still picture's shadow sways along each axis it is offset on; without offsets there is none.
void draw_still_shadow(const object_details& o, double sx, double sy) {
    if (o.shadow_offset_x == 0 && o.shadow_offset_y == 0) return;
    const double sway = g.pass.sway;
    const double x = sx + o.shadow_offset_x + (o.shadow_offset_x != 0 ? sway : 0);
    const double y = sy + o.shadow_offset_y + (o.shadow_offset_y != 0 ? sway : 0);
    plat::draw_sprite(o.sprite, screen_px(x), screen_px(y), draw_intensity(o.shadow_intense), tint_of(o.shadow_color));
}

void draw_price_tag(const map_object& record, double sx, double sy) {
    const object_details& o = record.cd();
    plat::draw_sprite(o.price_tag_sprite, screen_px(sx), screen_px(sy - o.price_tag_h), 255);
    // The tag's coin says what the number is: "10" beside it reads as a price, where "x10" read as a count.
    const std::string price = std::to_string(price_of(record));
    const double text_x = sx + o.price_tag_w, text_y = sy - o.price_tag_h;
    plat::draw_text(gui_font, screen_px(text_x + 1), screen_px(text_y - 1), price, price_shade);
    plat::draw_text(gui_font, screen_px(text_x), screen_px(text_y - 2), price, white);
}

// One animation frame set of a record.
struct frame_set {
    plat::sprite* frames = nullptr;
    int8_t* current = nullptr;
    int8_t last = 0;
    flag loaded = 0;
};

frame_set frame_set_of(object_details& o, int32_t direction) {
    const frame_folder* folder = frame_folder_of(direction);
    if (!folder) return {};
    return {o.*folder->frames, &(o.*folder->current), o.*folder->last, o.*folder->present};
}

plat::sprite frame_at(const frame_set& set, int index) {
    if (!set.frames || index < 0 || index >= frame_slots) return 0;
    return set.frames[index];
}

// A frame with the object's shadow under it; the shadow of a frame always sways.
void draw_frame(const map_object& record, plat::sprite frame) {
    const double sx = static_cast<double>(record.x) + g.world.offset_x;
    const double sy = static_cast<double>(record.y) + g.world.offset_y;
    const object_details& o = record.cd();
    if (o.use_shadow != 0) {
        const double sway = g.pass.sway;
        plat::draw_sprite(frame, screen_px(sx + o.shadow_offset_x + sway), screen_px(sy + o.shadow_offset_y + sway),
                          draw_intensity(o.shadow_intense), tint_of(o.shadow_color));
    }
    plat::draw_sprite(frame, screen_px(sx), screen_px(sy), draw_intensity(o.intensity));
}

}  // namespace

void draw_fight_symbol(const map_object& o, double sx, double sy) {
    const interface_element* symbol = fight_symbol();
    if (!symbol) return;
    world_pass_t& pass = g.pass;
    if (g.frame.fight_symbol_tick) {
        plat::rotate_sprite_by(symbol->sprite, 6);
        g.frame.fight_symbol_tick = 0;
    }
    plat::draw_sprite(symbol->sprite, screen_px(sx - symbol->half_width + o.w / 2),
                      screen_px(sy - symbol->half_height + o.h / 2), draw_intensity(pass.interface_transparency));
}

void mark_quest_object(const map_object& o, double sx, double sy) {
    const world_pass_t& pass = g.pass;
    if (g.world.switches.quests_done_shown >= g.world.switches.quests_total) return;
    if (o.cd().add_to_quest == 0 || g.world.switches.quest_system_active != 1 || pass.quest_object_loaded != 1) return;
    plat::draw_sprite(pass.quest_object, screen_px(sx - pass.quest_object_w / 8),
                      screen_px(sy - pass.quest_object_h / 8), draw_intensity(pass.quest_object_transparency));
}

// Everything drawn for an object in view, in drawing order. An object whose definition file is
// missing has no definition part and is drawn from the defaults without being given one.
void draw_object(map_object& record, double offset_x, double offset_y) {
    const double sx = static_cast<double>(record.x) + offset_x;
    const double sy = static_cast<double>(record.y) + offset_y;
    const player_t& player = g.player;
    if (record.cd().do_not_show == 1) record.d().intensity = 0;
    const object_details& o = record.cd();
    if (o.is_player == 1 && player.fight_symbol_on == 1) draw_fight_symbol(record, sx, sy);
    mark_quest_object(record, sx, sy);
    if (o.is_anim == 0) {
        if (o.use_shadow != 0 && record.in_view_strict == 1) draw_still_shadow(o, sx, sy);
        plat::draw_sprite(o.sprite, screen_px(sx), screen_px(sy), draw_intensity(o.intensity));
    } else {
        draw_animated();
    }
    if (!o.controls_rows.empty()) draw_controls_panel(record, sx, sy);
    if (o.price_tag_loaded == 1) draw_price_tag(record, sx, sy);
    if (o.hp < 1 || g.settings.show_enemy_hp == 0 || o.health_bar_loaded == 0) {
        if (o.health_bar_loaded != 0) record.d().health_bar_loaded = 0;
    } else {
        plat::draw_sprite(o.health_bar_back_sprite, screen_px(sx), screen_px(sy), 255);
        plat::draw_sprite(o.health_bar_sprite, screen_px(sx), screen_px(sy), 255);
    }
    // Drawn after every object on screen, so that it ends up above them all.
    if (player.shield_visible == 1)
        plat::draw_sprite(g.player_core.shield_sprite, screen_px(g.snapshot.player_screen_x),
                          screen_px(g.snapshot.player_screen_y), 255);
    if (o.danger_loaded == 1 && static_cast<double>(o.attack) > static_cast<double>(player.hp_max) + player.shield_max)
        plat::draw_sprite(o.danger_sprite, screen_px(sx), screen_px(sy), 255);
}


void draw_animated() {
    map_object* current = g.world.objects.current();
    if (!current) return;
    object_details& o = current->d();
    const int32_t now = plat::clock_ms();
    uint8_t& advance = g.pass.frame_advance;
    // At exactly the deadline the flag keeps what the last animated object left in it.
    if (now < o.next_frame_at) {
        advance = 0;
    } else if (now > o.next_frame_at) {
        advance = 1;
        o.next_frame_at = static_cast<int32_t>(static_cast<uint32_t>(now) + static_cast<uint32_t>(o.frame_interval));
    }

    if (advance == 0) {
        const frame_set set = frame_set_of(o, o.anim_direction);
        const plat::sprite frame = set.current ? frame_at(set, *set.current) : 0;
        if (plat::sprite_valid(frame)) draw_frame(*current, frame);
        return;
    }
    const bool moving = o.direction >= dir_up && o.direction <= dir_right;
    if (moving || (o.direction == dir_none && o.anim_direction == dir_none && o.has_frames_default == 1)) {
        const frame_set set = frame_set_of(o, o.direction);
        int8_t& index = *set.current;
        if (index < set.last && set.loaded == 1) {
            if (random_roll(o.random_anim_start) == 0) ++index;
        } else {
            index = 0;
        }
        draw_frame(*current, frame_at(set, index));
    } else if (o.direction == dir_none) {
        // Standing still: the first frame of the way it last faced.
        const frame_set set = frame_set_of(o, o.anim_direction);
        if (!set.current) return;
        *set.current = 0;
        draw_frame(*current, frame_at(set, 0));
    }
}

}  // namespace velmoor
