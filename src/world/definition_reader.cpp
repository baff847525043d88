// Reads object definition files: creation modes, the key table with its actions, and the finish steps.
#include "world/definition_reader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <type_traits>

#include "world/world_log.h"
#include "core/localized_picture.h"
#include "core/numbers.h"
#include "core/random.h"
#include "engine/engine_state.h"
#include "platform/platform.h"
#include "world/ai_kinds.h"
#include "world/alternatives.h"
#include "world/frames.h"
#include "world/object_sound.h"

namespace velmoor {

// ----- value rules -----

namespace {

// Nearly every number of a world file has no blank before it, so a plain loop beats a set search.
std::string_view without_leading_blanks(std::string_view text) {
    // Skips spaces and tabs only. Text made of blanks alone ends with start equal to the size, for
    // which substr returns an empty view.
    size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) ++start;
    return text.substr(start);
}

}  // namespace

int64_t definition_integer(std::string_view text) { return parse_int(without_leading_blanks(text)); }

namespace {

// The four-iterator form of std::equal also compares lengths, so a mere prefix does not match. The
// casts are needed because tolower is undefined for negative char values.
bool same_ignoring_case(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

double definition_float(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t");
    // Text that is empty or all blanks is 0 and leaves here, so the word below has at least one
    // character.
    if (start == std::string_view::npos) return 0;
    text.remove_prefix(start);
    // The words are what the engine writes for these values, so they must read back.
    const std::string_view word = text.substr(0, text.find_last_not_of(" \t") + 1);
    // The sign is part of the word: " +infinity " matches after trimming, whereas "Infinity"
    // without a sign goes on to parse_float.
    if (same_ignoring_case(word, "+Infinity")) return std::numeric_limits<double>::infinity();
    if (same_ignoring_case(word, "-Infinity")) return -std::numeric_limits<double>::infinity();
    if (same_ignoring_case(word, "NaN")) return std::numeric_limits<double>::quiet_NaN();
    return parse_float(text);
}


namespace {

// ----- helpers of the key actions -----

float to_float(double value) {
    // Casting a double beyond the range of float is undefined, so such values become infinities
    // first: 1e39 gives +infinity. NaN fails both comparisons and passes through the cast as NaN.
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest) return std::numeric_limits<float>::infinity();
    if (value < -largest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// Takes the 64-bit value of a key and adds its low 32 bits. The unsigned sum wraps, where a signed
// one would be undefined.
int32_t clock_plus(int64_t ms) {
    // Deadlines live on the 32-bit clock and wrap with it.
    return static_cast<int32_t>(static_cast<uint32_t>(plat::clock_ms()) + static_cast<uint32_t>(ms));
}

void zoom_rounded(plat::sprite s, float w, float h) {
    plat::zoom_sprite(s, static_cast<float>(round_even(w)), static_cast<float>(round_even(h)));
}

// A field loads again on every application, so its earlier handle goes first.
void replace_sprite(plat::sprite& field, const std::string& path) {
    plat::free_sprite(field);
    field = plat::load_sprite(path, true);
}

// The path is built from the untrimmed value, so blanks around a file name become part of the
// path.
void replace_sound(plat::sound& field, std::string_view value_as_read) {
    plat::free_sound(field);
    field = plat::load_sound(g.settings.soundpath + std::string(value_as_read), true);
}

std::string graphic(std::string_view name) { return g.settings.graphic_path + std::string(name); }

// Stores the value in the field, in the field's width.
template <auto field>
void store(map_object& o, int, const key_value& v) {
    // field_of accepts members of the record as well as of its details, so rows can name either
    // &m:: or &od:: fields.
    auto& target = field_of(o, field);
    using field_type = std::remove_cvref_t<decltype(target)>;
    // The type of the field, not the kind in the row, decides which part of the value is read, so
    // a new row has to pair the two correctly. Integers are narrowed without a range check: 300
    // stored in an int8_t field becomes 44.
    if constexpr (std::is_same_v<field_type, compact_text>) target = v.text;
    else if constexpr (std::is_floating_point_v<field_type>) target = to_float(v.number);
    else target = static_cast<field_type>(v.integer);
}

// A sound named by a path: the trimmed value decides whether anything loads.
template <plat::sound object_details::*field, bool logged>
void sound_key(map_object& o, int, const key_value& v) {
    // A blank value returns before the old handle is freed, so a sound loaded earlier stays in the
    // field.
    if (trimmed_spaces(v.text).empty()) return;
    replace_sound(o.d().*field, v.text);
    if (logged && !(o.d().*field)) log_engine_error();
}

// Each loot key overwrites loot_pick, so the last one in the file decides. After loot1, loot2 and
// loot3 it is 3, which finish_definition uses as the bound of its random draw. An empty value sets
// it too.
template <compact_text object_details::*field, int8_t pick>
void loot_key(map_object& o, int, const key_value& v) {
    o.d().*field = v.text;
    o.d().loot_pick = pick;
}

// The main sprite of "object_type#", with the placeholder at the placed size when it is missing.
void load_main_sprite(map_object& o) {
    // Works on d.file, so the full picture path has to be composed before the call.
    // read_object_definition has already reset sprite_loaded, which stays 0 when only the
    // placeholder could be used.
    object_details& d = o.d();
    plat::free_sprite(d.sprite);
    d.sprite = 0;
    // cached_sprite takes no argument and fills the sprite of the current record, so this must run
    // while o is current.
    if (g.settings.use_virtual_buffer == 1) cached_sprite();  // o is the current record
    else d.sprite = plat::load_sprite(localized_picture(d.file.str()), true);
    if (plat::sprite_valid(d.sprite)) {
        // The picture's own size replaces the placed one, and the shadow offset becomes an eighth
        // of it: 64 pixels wide gives 8. Shadow offset keys therefore last only when they follow
        // "object_type#" in the file.
        const int w = plat::sprite_width(d.sprite), h = plat::sprite_height(d.sprite);
        d.shadow_offset_x = static_cast<float>(w) / 8;
        d.shadow_offset_y = static_cast<float>(h) / 8;
        o.w = static_cast<float>(w);
        o.h = static_cast<float>(h);
        d.sprite_loaded = 1;
    } else {
        d.sprite = plat::load_sprite(g.settings.gfx_place_holder, true);
        // w and h are left as placed here, and the placeholder is stretched to them instead of the
        // other way round.
        zoom_rounded(d.sprite, o.w, o.h);
    }
    // Also with the placeholder, so the object is not read again while it stays in view.
    o.definition_loaded = 1;
}

using k = value_kind;
using m = map_object;
using od = object_details;
using v_t = const key_value&;

// In the order the reader tests them; the order matters only where two keys act on one field.
const definition_key entries[] = {
    {"object_file#", k::text, store<&od::file>},
    {"object_type#", k::text, [](m& o, int, v_t v) {
         // Joins folder, name and extension, so "object_file#" has to come first: with the folder
         // "gfx/", "crate" and then "png" give "gfx/crate.png". The joined path replaces the bare
         // name in the same field, which is why apply_file clears it before each read.
         o.d().file = g.settings.graphic_path + o.d().file.str() + "." + std::string(v.text);
         o.d().type = v.text;
         load_main_sprite(o);
     }},
    {"object_follow_player", k::flag, store<&od::follow_player>},
    {"object_gold_value", k::integer, store<&od::gold_value>},
    {"object_health_bar_path", k::trimmed, [](m& o, int, v_t v) {
         // Reset first, so an empty value or a picture that does not load leaves the bar marked as
         // not loaded.
         o.d().health_bar_loaded = 0;
         o.d().health_bar_path = v.text;
         if (v.text.empty()) return;
         replace_sprite(o.d().health_bar_sprite, graphic(v.text));
         if (o.d().health_bar_sprite) o.d().health_bar_loaded = 1;
     }},
    {"object_danger_gfx_path", k::trimmed, store<&od::danger_gfx_path>},
    {"object_is_amor_up_potion", k::integer, store<&od::is_amor_up_potion>},
    {"object_is_power_up_potion", k::integer, store<&od::is_power_up_potion>},
    {"object_is_poison_potion", k::integer, store<&od::is_poison_potion>},
    {"object_is_heal_potion", k::integer, store<&od::is_heal_potion>},
    {"object_add_to_inventory", k::flag01, store<&od::add_to_inventory>},
    {"object_inventory_object_path", k::text, store<&od::inventory_object_path>},
    {"object_spawn_offset_x", k::number, store<&od::spawn_offset_x>},
    {"object_spawn_offset_y", k::number, store<&od::spawn_offset_y>},
    {"object_set_child_direction", k::flag01, store<&od::set_child_direction>},
    {"object_use_parent_direction", k::flag, store<&od::use_parent_direction>},
    {"object_need_gold", k::integer, store<&od::need_gold>},
    {"object_health_bar_back_path", k::trimmed, [](m& o, int, v_t v) {
         o.d().health_bar_back_path = graphic(v.text);
         replace_sprite(o.d().health_bar_back_sprite, o.d().health_bar_back_path.str());
         // Shares health_bar_loaded with "object_health_bar_path", so whichever of the two keys
         // comes later in the file decides the flag that finish_definition tests.
         o.d().health_bar_loaded = o.d().health_bar_back_sprite ? 1 : 0;
     }},
    {"object_use_price_tag", k::trimmed, [](m& o, int, v_t v) {
         o.d().use_price_tag = graphic(v.text);
         replace_sprite(o.d().price_tag_sprite, o.d().use_price_tag.str());
         o.d().price_tag_loaded = o.d().price_tag_sprite ? 1 : 0;
         // Without a picture the width and height keep their earlier values, so they mean
         // something only while price_tag_loaded is 1.
         if (!o.d().price_tag_sprite) return;
         o.d().price_tag_h = static_cast<float>(plat::sprite_height(o.d().price_tag_sprite));
         o.d().price_tag_w = static_cast<float>(plat::sprite_width(o.d().price_tag_sprite));
     }},
    {"object_health_bar_size_w", k::number, store<&od::health_bar_size_w>},
    {"object_health_bar_size_h", k::number, store<&od::health_bar_size_h>},
    {"object_random_xp", k::integer, store<&od::random_xp>},
    {"object_full_screen", k::integer, [](m& o, int, v_t v) {
         // Only the value 1 acts. The key belongs after "object_type#": that key loads the sprite
         // zoomed here, and a successful load would set w and h back to the picture's size.
         if (v.integer != 1) return;
         o.full_screen = 1;
         o.w = static_cast<float>(g.run.engine_internal_screen_w);
         o.h = static_cast<float>(g.run.engine_internal_screen_h);
         plat::zoom_sprite(o.d().sprite, o.w, o.h);
     }},
    {"object_use_random_pause", k::flag, store<&od::use_random_pause>},
    {"object_play_random_sound", k::integer, store<&od::play_random_sound>},
    {"object_use_indexer", k::flag01, store<&od::use_indexer>},
    {"object_use_random_shadow_color", k::integer, store<&od::use_random_shadow_color>},
    {"object_fade_out_per_tick", k::number, store<&od::fade_out_per_tick>},
    {"object_loot_chance", k::integer, store<&od::loot_chance>},
    {"object_loot1_ai42", k::text, loot_key<&od::loot1_ai42, 1>},
    {"object_loot2_ai42", k::text, loot_key<&od::loot2_ai42, 2>},
    {"object_loot3_ai42", k::text, loot_key<&od::loot3_ai42, 3>},
    {"object_loot4_ai42", k::text, loot_key<&od::loot4_ai42, 4>},
    {"object_NPC_internal_name", k::text, store<&od::npc_internal_name>},
    {"object_NPC_text_path", k::text, store<&od::npc_text_path>},
    {"object_NPC_show_text_on_collision", k::flag, store<&od::npc_show_text_on_collision>},
    {"object_do_not_save", k::integer, [](m& o, int, v_t v) { o.d().do_not_save = v.integer > 0; }},
    {"object_weapon_timeout", k::integer, store<&od::weapon_timeout>},
    {"object_transparency", k::number, [](m& o, int, v_t v) {
         // The file gives transparency while the record holds opacity: 0 becomes 255, and 55
         // becomes 200. Values outside 0 to 255 are not clamped here. base_intensity receives the
         // same starting value.
         o.d().intensity = o.d().base_intensity = to_float(255.0 - v.number);
     }},
    {"object_add_to_quest", k::flag, store<&od::add_to_quest>},
    {"object_touch_collision", k::flag, store<&od::touch_collision>},
    {"object_random_flee", k::integer, store<&od::random_flee>},
    {"object_random_anim_start", k::integer, store<&od::random_anim_start>},
    {"object_is_screen_text", k::flag01, store<&m::is_screen_text>},
    {"object_fade_out_per_frame", k::number, [](m& o, int, v_t v) {
         o.d().fade_out_per_frame = to_float(v.number);
         // Zero or a negative step leaves fading as it was and does not switch it off.
         if (v.number > 0) o.d().fading = 1;
     }},
    {"object_fight_timer", k::integer, store<&od::fight_timer>},
    {"object_random_size_on_start", k::number, [](m& o, int, v_t v) {
         // The file's number is only the upper bound. The roll made here is what gets stored, and
         // finish_definition uses it as a percentage.
         o.d().random_size_on_start = static_cast<float>(random_upto_rounded(v.number));
     }},
    {"object_NPC_text_pic_path", k::text, store<&od::npc_text_pic_path>},
    {"object_weapon_create_paths_ai42", k::text, store<&od::weapon_create_paths_ai42>},
    {"object_use_shadow", k::flag, store<&od::use_shadow>},
    {"object_shadow_intense", k::integer, store<&od::shadow_intense>},
    {"object_shadow_offset_x", k::number, store<&od::shadow_offset_x>},
    {"object_shadow_offset_y", k::number, store<&od::shadow_offset_y>},
    {"object_ontrigger_move_x", k::number, store<&od::ontrigger_move_x>},
    {"object_ontrigger_move_y", k::number, store<&od::ontrigger_move_y>},
    {"object_ontrigger_activate", k::flag, store<&od::ontrigger_activate>},
    {"object_is_trigger", k::flag, store<&od::is_trigger>},
    {"object_area_no_limit", k::flag, store<&m::area_no_limit>},
    {"object_do_not_show", k::text, [](m& o, int, v_t v) {
         o.d().do_not_show = v.text.empty() ? 0 : static_cast<flag>(definition_integer(v.text));
     }},
    {"object_is_active", k::text, [](m& o, int, v_t v) {
         // Empty text means active. Anything other than empty, "1" or "0" leaves the state the
         // object had before.
         if (v.text.empty() || v.text == "1") o.is_active = 1;
         else if (v.text == "0") o.is_active = 0;
     }},
    {"object_is_player", k::flag, store<&od::is_player>},
    {"object_move_x", k::number, store<&od::move_x>},
    {"object_move_y", k::number, store<&od::move_y>},
    {"object_collision", k::flag, store<&od::collision>},
    {"object_internal_name", k::trimmed, store<&od::internal_name>},
    {"object_is_enemy", k::flag, store<&od::is_enemy>},
    {"object_use_ai", k::text, [](m& o, int, v_t v) { o.d().ai_kind = ai_kind_from_name(v.text); }},
    {"object_is_anim", k::flag, store<&od::is_anim>},
    {"object_use_default_direction", k::text, store<&od::use_default_direction>},
    {"object_remove_on_fade_out", k::flag, store<&od::remove_on_fade_out>},
    {"object_fade_out", k::number, store<&od::fade_out>},
    {"object_use_random_angle", k::number, [](m& o, int, v_t v) {
         // The field keeps the bound from the file; the rolled angle goes straight into the sprite
         // and is not stored.
         o.d().use_random_angle = to_float(v.number);
         // Only a sprite loaded by an earlier "object_type#" line turns.
         if (plat::sprite_valid(o.d().sprite))
             plat::rotate_sprite(o.d().sprite, static_cast<float>(random_upto_rounded(o.d().use_random_angle)));
     }},
    {"object_random_transparency", k::integer, store<&od::random_transparency>},
    {"object_random_rotate", k::number, store<&od::random_rotate>},
    {"object_manual_rotate", k::number, store<&od::manual_rotate>},
    {"object_auto_rotate", k::number, store<&od::auto_rotate>},
    {"object_blink_timer", k::integer, store<&m::blink_timer>},
    {"object_autotransport_x", k::number, store<&od::autotransport_x>},
    {"object_autotransport_y", k::number, store<&od::autotransport_y>},
    {"object_is_auto_scroll_x", k::number, [](m& o, int, v_t v) {
         o.d().is_auto_scroll_x = to_float(v.number);
         // The switch belongs to the whole world, so the last object read with a value other than
         // 0 sets the scrolling. A 0 changes only the object's own field and does not stop it.
         if (o.d().is_auto_scroll_x != 0) g.world.switches.auto_scroll_x = o.d().is_auto_scroll_x;
     }},
    {"object_is_auto_scroll_y", k::number, [](m& o, int, v_t v) {
         o.d().is_auto_scroll_y = to_float(v.number);
         if (o.d().is_auto_scroll_y != 0) g.world.switches.auto_scroll_y = o.d().is_auto_scroll_y;
     }},
    {"object_create_new", k::text, store<&od::create_new>},
    {"object_sound_path", k::text, [](m& o, int, v_t v) {
         // Only truly empty text is skipped here, unlike in sound_key, where blanks alone also
         // count as no sound.
         if (!v.text.empty()) replace_sound(o.d().sound_path, v.text);
     }},
    {"object_create_child_sound", k::text, sound_key<&od::create_child_sound, true>},
    {"object_child_total", k::integer, store<&od::child_total>},
    {"object_create_child_sound_volume", k::integer, [](m& o, int, v_t v) {
         o.d().create_child_sound_volume = static_cast<int32_t>(v.integer);
         // A volume of 0 is taken as not set and becomes 50, so this key cannot make the child
         // sound silent. The test runs on the stored 32-bit value.
         if (o.d().create_child_sound_volume == 0) o.d().create_child_sound_volume = 50;
     }},
    {"object_play_sound_on_rotate", k::flag, store<&od::play_sound_on_rotate>},
    {"object_sound_on_collision", k::flag, store<&od::sound_on_collision>},
    {"object_sound_on_random_path", k::text, sound_key<&od::sound_on_random_path, false>},
    {"object_does_attack", k::integer, [](m& o, int, v_t v) { o.d().does_attack = v.integer > 0; }},
    {"object_ingame_name", k::text, store<&od::ingame_name>},
    {"object_ingame_name_de", k::text, store<&od::ingame_name_de>},
    {"object_sound_play_random", k::integer, store<&od::sound_play_random>},
    {"object_sound_volume", k::integer, store<&od::sound_volume>},
    {"object_collision_transparency", k::integer, store<&od::collision_transparency>},
    {"object_play_sound_on_move", k::flag, store<&od::play_sound_on_move>},
    {"object_sound_on_move_path", k::text, sound_key<&od::sound_on_move_path, true>},
    {"object_collision_tractor_object", k::flag, store<&od::collision_tractor_object>},
    {"object_sound_on_remove_path", k::text, sound_key<&od::sound_on_remove_path, true>},
    {"object_procedural_new_object_random_seed", k::integer, [](m&, int, v_t v) {
         // The seed itself is not stored here; a positive one only asks for the object list to be
         // sorted again.
         if (v.integer > 0) g.world.resort_objects = true;
     }},
    // Read by the procedural extension from the same file; known here so that their values are
    // taken as values, not tested as keys.
    {"object_procedural_new_random_object_max", k::integer, [](m&, int, v_t) {}},
    {"object_procedural_new_object_0", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_1", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_2", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_3", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_4", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_5", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_6", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_7", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_8", k::text, [](m&, int, v_t) {}},
    {"object_procedural_new_object_9", k::text, [](m&, int, v_t) {}},
    {"object_use_random_alternative_gfx", k::integer, [](m& o, int, v_t v) {
         // The draw happens while the line is read, and choose_alternative later uses the result
         // as an index into the four random names. Negative bounds are raised to 0 before the
         // unsigned cast, which would otherwise turn them into huge ones.
         o.d().use_random_alternative_gfx =
             static_cast<int8_t>(random(v.integer > 0 ? static_cast<uint64_t>(v.integer) : 0));
     }},
    {"object_alternative_gfx_ai", k::text, store<&od::alternative_gfx_ai>},
    {"object_alternative_random_gfx_ai0", k::text, store<&od::alternative_random_gfx_ai0>},
    {"object_alternative_random_gfx_ai1", k::text, store<&od::alternative_random_gfx_ai1>},
    {"object_alternative_random_gfx_ai2", k::text, store<&od::alternative_random_gfx_ai2>},
    {"object_alternative_random_gfx_ai3", k::text, store<&od::alternative_random_gfx_ai3>},
    {"object_change_on_collision", k::flag, store<&od::change_on_collision>},
    {"object_auto_layer", k::integer, store<&od::auto_layer>},
    {"object_change_on_random", k::integer, store<&od::change_on_random>},
    {"object_sound_on_collision_path", k::text, [](m& o, int, v_t v) {
         if (trimmed_spaces(v.text).empty()) return;
         replace_sound(o.d().sound_on_collision_path, v.text);
         o.d().has_collision_sound = 1;  // also when the sound is missing
     }},
    {"object_sound_on_rotate_path", k::text, sound_key<&od::sound_on_rotate_path, true>},
    {"object_is_key_for_gate", k::trimmed, store<&od::is_key_for_gate>},
    {"object_auto_move_x", k::number, store<&od::auto_move_x>},
    {"object_auto_move_y", k::number, store<&od::auto_move_y>},
    {"object_life_time", k::integer, [](m& o, int mode, v_t v) {
         o.d().life_time = static_cast<int32_t>(v.integer);
         // A life that ends before the next clock tick (negative, or so long the clock value
         // wraps) would end within the pass that made the object; an alternative naming the same
         // file would then replace itself without end.
         const int64_t room = std::numeric_limits<int32_t>::max() - static_cast<int64_t>(plat::clock_ms());
         // With the clock at 1000, a life of 5000 ends at 6000, and one of -5 is raised to 1 and
         // ends at 1001. The inner max keeps the upper bound at 1 or more, since std::clamp
         // requires its lower bound not to exceed the upper.
         o.d().life_end_at = clock_plus(std::clamp<int64_t>(v.integer, 1, std::max<int64_t>(room, 1)));
         // create_tested_record has put the parent's layer into auto_layer, so an alternative
         // keeps that layer unless an "object_auto_layer" line came earlier in the file.
         if (mode == define_alternative) o.layer = o.d().auto_layer;
     }},
    {"object_sound_on_create_path", k::text, sound_key<&od::sound_on_create_path, false>},
    {"object_force_own_layer", k::integer, store<&od::force_own_layer>},
    {"object_hp", k::integer, [](m& o, int, v_t v) {
         // Both are set together, so an object starts at full hit points each time its definition
         // is applied.
         o.d().hp = o.d().hp_max = static_cast<float>(v.integer);
     }},
    {"object_defence", k::integer, store<&od::defence>},
    {"object_attack", k::integer, store<&od::attack>},
    {"object_level", k::integer, store<&od::level>},
    {"object_flee", k::integer, store<&od::flee>},
    {"object_create_child", k::integer, store<&od::create_child>},
    {"object_child0_gfx_ai42", k::trimmed, store<&od::child0_gfx_ai42>},
    {"object_child1_gfx_ai42", k::trimmed, store<&od::child1_gfx_ai42>},
    {"object_child2_gfx_ai42", k::trimmed, store<&od::child2_gfx_ai42>},
    {"object_child3_gfx_ai42", k::trimmed, store<&od::child3_gfx_ai42>},
    {"object_child4_gfx_ai42", k::trimmed, store<&od::child4_gfx_ai42>},
    {"object_create_child_random", k::integer, store<&od::create_child_random>},
    {"object_controls_rows", k::text, store<&od::controls_rows>},
    {"object_controls_keys_x", k::integer, store<&od::controls_keys_x>},
    {"object_controls_buttons_x", k::integer, store<&od::controls_buttons_x>},
    {"object_controls_y", k::integer, store<&od::controls_y>},
    {"object_controls_row_h", k::integer, store<&od::controls_row_h>},
};

// Every line is tested as a key; a recognised key takes the next line as its value.
void apply_file(map_object& o, plat::line_reader& file, int mode) {
    // Both are composed from what this file says; keeping the earlier text would compose them
    // again on top of it each time a released object is defined anew.
    o.d().file.clear();
    o.d().npc_text_path.clear();
    definition_table().read_keyed_lines(file, o, mode, [&o] {
        o.shown = 1;
        // A continue-game object on a title world is active exactly when there is a game to continue.
        if (g.run.continue_available == 9 && o.d().internal_name.view() == "#CONTINUEGAME") o.is_active = 1;
    });
}

// What follows from the file as a whole, once every key has been applied.
void finish_definition(map_object& o) {
    object_details& d = o.d();
    // Runs after all keys because it needs the final w and h. A width of 64 with a roll of 50
    // draws the sprite 32 wide, while o.w stays 64. A roll of 0 means no scaling.
    if (d.random_size_on_start != 0)
        zoom_rounded(d.sprite, o.w * d.random_size_on_start / 100, o.h * d.random_size_on_start / 100);
    // Written to the shared snapshot, so the last definition read with a timeout other than 0 sets
    // it.
    if (d.weapon_timeout != 0) g.snapshot.weapon_timeout_ms = d.weapon_timeout;
    // With the folder "txt/", the world "village", the name "SMITH" and the file's "hello.txt",
    // the path becomes "txt/village.SMITH.hello.txt". It waits until now because the name may come
    // after the text in the file.
    if (d.npc_show_text_on_collision != 0)
        d.npc_text_path = g.settings.npc_txt + g.run.current_world + "." + d.npc_internal_name.str() + "." +
                          d.npc_text_path.str();
    // Turns loot_pick from the number of the last loot key into the result of the draw. A value of
    // 0 or below is passed as 0, so the unsigned cast cannot produce a huge bound.
    if (d.loot_chance != 0)
        d.loot_pick = static_cast<int8_t>(random(d.loot_pick > 0 ? static_cast<uint64_t>(d.loot_pick) : 0));
    d.shadow_color = 0;
    // Done here and not in the key actions, because hit points and bar sizes may stand after the
    // picture lines in the file.
    if (d.hp > 0 && d.health_bar_loaded == 1) {
        d.health_bar_hp = d.health_bar_hp_max = d.hp;
        zoom_rounded(d.health_bar_sprite, d.health_bar_size_w, d.health_bar_size_h);
        zoom_rounded(d.health_bar_back_sprite, d.health_bar_size_w, d.health_bar_size_h);
    }
    // Comes after the keys so that it overrides both the layer taken from the parent and any
    // "object_auto_layer" line. 0 means no own layer, so layer 0 cannot be forced this way.
    if (d.force_own_layer != 0) o.layer = d.auto_layer = d.force_own_layer;
    // choose_alternative has not yet run for this read, so on a first read this is the name given
    // in the file and not a random pick.
    if (d.is_player != 0) g.snapshot.alternative_object = d.alternative_gfx_ai.str();
    if (d.apply_spawn_offset == 1) {
        // An x of 100 with an offset of -12 becomes 88. create_tested_record sets the flag for
        // children only, so the offset keys do not move other objects.
        o.x = round_even(static_cast<double>(o.x) + d.spawn_offset_x);
        o.y = round_even(static_cast<double>(o.y) + d.spawn_offset_y);
        // Once only: a spawned object defined again after a release must not move on each time.
        d.apply_spawn_offset = 0;
    }
    if (!d.danger_gfx_path.empty()) {
        replace_sprite(d.danger_sprite, graphic(d.danger_gfx_path));
        d.danger_loaded = d.danger_sprite ? 1 : 0;
    }
    // Starts at 1, not 0, because spawn_children allows a child while the count is not above
    // child_total. Reading the definition again restarts the count.
    d.children_created = 1;
    if (o.is_active == 1) play_object_sound(sound_event_create);
}


// Modes 1, 2 and 4: the file must open before a record is added, so a missing file never leaves a
// half-built record; it stays open to be read. Modes 1 and 2 need a current record to start from.
bool create_tested_record(int mode, plat::line_reader& file) {
    // Only a weapon shot can do without a current object, since its position and layer come from
    // the player's snapshot.
    map_object* parent = g.world.objects.current();
    if (!parent && mode != define_weapon_shot) return false;
    // Each mode has its own source: the name settled by choose_alternative, the child_source set
    // by spawn_child, or the player's weapon. The name is copied into a string before the list
    // changes.
    const std::string name = mode == define_alternative ? parent->d().alternative_gfx_ai.str()
                             : mode == define_child     ? parent->d().child_source.str()
                                                        : g.snapshot.player_weapon_definition;
    // Without a name the path is the definition folder itself: it holds no definition, and a
    // folder opens like a file and fails only on reading, with an error report.
    if (name.empty()) return false;
    // The name is looked up in the folder of the current object's file. A shot fired with no
    // current object has no such folder, so its name is the whole path.
    const std::string path = named_definition_path(parent ? parent->source.view() : std::string_view(), name);
    if (!file.open(path)) return false;
    map_object& o = g.world.objects.add_after_current();
    // The resolved path is stored, so the record can be defined again later, and names in its own
    // file are looked up relative to it.
    o.source = path;
    if (mode == define_weapon_shot) {
        o.x = round_even(g.snapshot.player_pos_x);
        o.y = round_even(g.snapshot.player_pos_y);
        o.layer = g.snapshot.player_layer;
        o.spawned = 1;
        // Starts a delay of 250 ms on the shared clock, and only once the weapon's file has
        // opened, so a missing weapon does not start it.
        g.snapshot.shot_delay_until = clock_plus(250);
    } else {
        o.x = parent->x;
        o.y = parent->y;
        // Set before the file is read, so the layer keys can still replace the inherited value.
        o.layer = o.d().auto_layer = parent->layer;
        if (mode == define_child) o.d().apply_spawn_offset = 1;
    }
    return true;
}

// Mode 6: the item's path is used whole, without the existence test.
void create_dropped_record(const std::string& dropped_item) {
    // The record is added before its file is opened. If the file is missing, the record stays in
    // the world with definition_missing set, and read_object_definition returns 0, not -1.
    map_object& o = g.world.objects.add_after_current();
    o.source = dropped_item;
    // Turns the player's screen position into a world position by taking away the scroll offset:
    // screen x 400 with an offset of -150 gives 550.
    o.x = round_even(static_cast<double>(g.snapshot.player_screen_x) - g.world.offset_x);
    o.y = round_even(static_cast<double>(g.snapshot.player_screen_y) - g.world.offset_y);
    o.layer = g.snapshot.player_layer;
    o.spawned = 1;
}

}  // namespace

namespace {

// A line containing '#' is a key as a whole, such as "object_type#". Otherwise the key is what
// stands before the first dot: "object_hp.x" gives "object_hp". A line with neither gives an empty
// key.
std::string_view definition_key_view(std::string_view line) {
    const std::string_view key = key_trimmed(line);
    if (key.find('#') != std::string_view::npos) return key;
    const size_t dot = key.find('.');
    return dot == std::string_view::npos ? std::string_view() : key.substr(0, dot);
}

}  // namespace

// Built on the first call and shared from then on. The three functions passed in give the table
// this format's own rules for finding keys and reading numbers.
const key_table<map_object&, int>& definition_table() {
    static const key_table<map_object&, int> table("definition", entries,
                                                   {definition_key_view, definition_integer, definition_float});
    return table;
}

std::span<const definition_key> definition_keys() { return definition_table().entries(); }

const definition_key* find_definition_key(std::string_view key) { return definition_table().find(key); }

bool is_definition_key(std::string_view key) { return find_definition_key(key) != nullptr; }

// Returns a copy, so the result outlives the line buffer it was cut from.
std::string definition_key_of(std::string_view line) { return std::string(definition_key_view(line)); }

// Keeps everything up to the last slash of either kind: "data/crate.txt" and "open.txt" give
// "data/open.txt". A naming file without a slash leaves the name alone as the path.
std::string named_definition_path(std::string_view naming_file, std::string_view name) {
    const size_t end = naming_file.find_last_of("/\\");
    return (end == std::string_view::npos ? std::string() : std::string(naming_file.substr(0, end + 1))) +
           std::string(name);
}

std::string ingame_name_in(const object_details& d, int language) {
    // A German name that is empty or only spaces falls back to the general name, so a missing
    // translation still shows something.
    if (language == language_german && !trimmed_spaces(d.ingame_name_de.view()).empty()) return d.ingame_name_de.str();
    return d.ingame_name.str();
}

// Makes or selects the record, applies its file and then does the steps that need the whole
// definition. Returns -1 when no record could be created, in which case the current object is
// unchanged, and 1 when the current one was already loaded. Everything else gives 0, also a file
// that did not open, so callers test for -1 to learn whether a new record exists.
int read_object_definition(int mode, const std::string& dropped_item) {
    plat::line_reader file;
    switch (mode) {
    case define_current: {
        const map_object* current = g.world.objects.current();
        if (!current) return 0;
        // Leaves before anything is reset, so an object already loaded keeps its direction, hit
        // points and child count.
        if (current->definition_loaded == 1) return 1;
        // Opening a missing file again on every pass would cost a system call per object and
        // pass; a world of millions of such objects would stand still.
        if (current->definition_missing == 1) return 0;
        break;
    }
    case define_alternative:
    case define_child:
    case define_weapon_shot:
        if (!create_tested_record(mode, file)) return -1;
        break;
    case define_inventory_drop: create_dropped_record(dropped_item); break;
    default: return 0;
    }
    // Looked up only now, because the creation modes have made their new record the current one.
    map_object& o = *g.world.objects.current();

    // An object defined again faces the player's current direction.
    o.d().sprite_loaded = 0;
    // Set before the file is applied. For a child that uses its parent's direction, spawn_child
    // overwrites it after this function returns.
    o.d().direction = g.snapshot.player_direction;

    // For alternatives, children and shots the file is already open from the existence test and is
    // not opened twice. The current object and dropped items open theirs here.
    if (file.is_open() || file.open(o.source.str())) {
        apply_file(o, file, mode);
        finish_definition(o);
        file.close();
    } else {
        // Makes later calls for this object return early instead of trying the file again. A
        // missing file is reported only in the mode for the current object.
        o.definition_missing = 1;
        if (mode == define_current) report_unopened_definition(o);
    }

    // Whether or not the file opened.
    choose_alternative();
    // Follows choose_alternative and also runs when the file did not open, since is_anim may still
    // be set from an earlier read.
    if (o.d().is_anim != 0) load_frame_sets();
    // New records take their place next to their parent, which need not fit their layer, so the
    // list has to be sorted again.
    if (mode == define_alternative || mode == define_child) g.world.resort_objects = true;
    return 0;
}

}  // namespace velmoor
