// The player core file reader: one table of keys with the kind and field of each, read by one loop.
#include "core/player_core_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>
#include <unordered_map>
#include <variant>

#include "engine/engine_state.h"
#include "core/numbers.h"

namespace velmoor {
namespace {

// How a value line is turned into its field.
enum class value_kind : uint8_t {
    folder,             // trimmed, joined to base_dir
    picture,            // trimmed, joined to PLAYER_CORE as it stands when the line is read
    picture_untrimmed,  // joined to PLAYER_CORE with its spaces
    sound,              // trimmed, SOUNDPATH + value opened at once as a streamed sound
    text,               // trimmed
    real,               // float
    integer,            // 32-bit integer
    byte,               // low 8 bits of an integer, signed
    intensity,          // integer v stored as the draw intensity 255 - v, 0 when negative
    on_off,             // any non-zero integer gives 1
};

// Sound handles are 32-bit integers, so sound and integer fields share one alternative.
static_assert(std::is_same_v<plat::sound, int32_t>);
using field_ref = std::variant<std::string*, float*, int32_t*, int8_t*>;

struct key_entry {
    value_kind kind;
    field_ref field;
};

// g is a static object and reset_engine_state assigns to it, so these addresses stay valid.
const std::unordered_map<std::string_view, key_entry>& key_table() {
    player_core_t& p = g.player_core;
    using k = value_kind;
    static const std::unordered_map<std::string_view, key_entry> table = {
        {"PLAYER_CORE", {k::folder, &p.player_core}},
        {"PLAYER_SOUND_ON_DEATH", {k::sound, &p.player_sound_on_death}},
        {"PLAYER_SOUND_ON_LEVEL_UP", {k::sound, &p.player_sound_on_level_up}},
        {"PLAYER_SOUND_ON_FOUND_ALL_GEMS", {k::sound, &p.player_sound_on_found_all_gems}},
        {"PLAYER_SOUND_ON_FIGHT", {k::sound, &p.player_sound_on_fight}},
        {"PLAYER_SOUND_ON_SHIELD_CHARGE", {k::sound, &p.player_sound_on_shield_charge}},
        {"PLAYER_SOUND_ON_WIN", {k::sound, &p.player_sound_on_win}},
        {"PLAYER_INVENTORY_PICK_UP_SOUND", {k::sound, &p.player_inventory_pick_up_sound}},
        {"PLAYER_HEALTH_BAR_SYMBOL", {k::picture_untrimmed, &p.player_health_bar_symbol}},
        {"PLAYER_HEALTH_BAR", {k::picture, &p.player_health_bar}},
        {"PLAYER_HEALTH_BAR_WIDTH", {k::real, &p.player_health_bar_width}},
        {"PLAYER_HEALTH_BAR_HEIGHT", {k::real, &p.player_health_bar_height}},
        {"PLAYER_HEALTH_BAR_POSITION_X", {k::real, &p.player_health_bar_position_x}},
        {"PLAYER_HEALTH_BAR_POSITION_Y", {k::real, &p.player_health_bar_position_y}},
        {"PLAYER_HEALTH_BAR_SHOW", {k::byte, &p.player_health_bar_show}},
        {"PLAYER_HEALTH_BAR_TRANSPARENCY", {k::intensity, &p.player_health_bar_transparency}},
        {"PLAYER_HEALTH_BAR_BACK_TRANSPARENCY", {k::intensity, &p.player_health_bar_back_transparency}},
        {"PLAYER_HEALTH_BAR_BACK", {k::picture, &p.player_health_bar_back}},
        {"PLAYER_HEALTH_BAR_BACK_OFFSET_X", {k::real, &p.player_health_bar_back_offset_x}},
        {"PLAYER_HEALTH_BAR_BACK_OFFSET_Y", {k::real, &p.player_health_bar_back_offset_y}},
        {"PLAYER_HEALTH_BAR_BACK_HEIGHT", {k::real, &p.player_health_bar_back_height}},
        {"PLAYER_XP_BAR", {k::picture, &p.player_xp_bar}},
        {"PLAYER_XP_BAR_BACK", {k::picture, &p.player_xp_bar_back}},
        {"PLAYER_XP_BAR_WIDTH", {k::real, &p.player_xp_bar_width}},
        {"PLAYER_XP_BAR_HEIGHT", {k::real, &p.player_xp_bar_height}},
        {"PLAYER_XP_BAR_POSITION_X", {k::real, &p.player_xp_bar_position_x}},
        {"PLAYER_XP_BAR_POSITION_Y", {k::real, &p.player_xp_bar_position_y}},
        {"PLAYER_XP_BAR_SHOW", {k::byte, &p.player_xp_bar_show}},
        {"PLAYER_XP_BAR_TRANSPARENCY", {k::intensity, &p.player_xp_bar_transparency}},
        {"PLAYER_XP_BAR_BACK_TRANSPARENCY", {k::intensity, &p.player_xp_bar_back_transparency}},
        {"PLAYER_XP_BAR_BACK_OFFSET_X", {k::real, &p.player_xp_bar_back_offset_x}},
        {"PLAYER_XP_BAR_BACK_OFFSET_Y", {k::real, &p.player_xp_bar_back_offset_y}},
        {"PLAYER_XP_BAR_BACK_HEIGHT", {k::real, &p.player_xp_bar_back_height}},
        {"PLAYER_XP_BAR_BACK_WIDTH", {k::real, &p.player_xp_bar_back_width}},
        // Start-up hands it to the player's xp_needed, which the save file then overwrites.
        {"PLAYER_START_XP", {k::real, &p.player_start_xp}},
        {"PLAYER_QUEST_BAR_WIDTH", {k::real, &p.player_quest_bar_width}},
        {"PLAYER_QUEST_BAR_HEIGHT", {k::real, &p.player_quest_bar_height}},
        {"PLAYER_QUEST_BAR_BACK", {k::picture, &p.player_quest_bar_back}},
        {"PLAYER_QUEST_BAR", {k::picture, &p.player_quest_bar}},
        {"PLAYER_QUEST_BAR_POSITION_X", {k::real, &p.player_quest_bar_position_x}},
        {"PLAYER_QUEST_BAR_POSITION_Y", {k::real, &p.player_quest_bar_position_y}},
        {"PLAYER_QUEST_BAR_BACK_TRANSPARENCY", {k::intensity, &p.player_quest_bar_back_transparency}},
        {"PLAYER_QUEST_BAR_TRANSPARENCY", {k::intensity, &p.player_quest_bar_transparency}},
        {"PLAYER_INFO_FONT", {k::text, &p.player_info_font}},
        {"PLAYER_INFO_FONT_SIZE", {k::real, &p.player_info_font_size}},
        {"PLAYER_SHIELD", {k::picture, &p.player_shield}},
        {"PLAYER_SHIELD_SOUND", {k::sound, &p.player_shield_sound}},
        {"PLAYER_SHIELD_SHOW_TIMER", {k::integer, &p.player_shield_show_timer}},
        {"PLAYER_SHIELD_BAR", {k::picture, &p.player_shield_bar}},
        {"PLAYER_SHIELD_BAR_TRANSPARENCY", {k::integer, &p.player_shield_bar_transparency}},
        {"PLAYER_DEFENCE_TIMER", {k::integer, &p.player_defence_timer}},
        {"PLAYER_SHIELD_BAR_WIDTH", {k::integer, &p.player_shield_bar_width}},
        {"PLAYER_SHIELD_BAR_HEIGHT", {k::integer, &p.player_shield_bar_height}},
        {"XP_MULTIPLICATOR_START_VALUE", {k::real, &p.xp_multiplicator_start_value}},
        {"XP_MULTIPLICATOR_VALUE_ADD", {k::real, &p.xp_multiplicator_value_add}},
        {"XP_MULTIPLICATOR_VALUE_REDUCE", {k::real, &p.xp_multiplicator_value_reduce}},
        {"XP_MULTIPLICATOR_TIMER", {k::integer, &p.xp_multiplicator_timer}},
        {"XP_MULTIPLICATOR_MOVE_Y", {k::real, &p.xp_multiplicator_move_y}},
        {"XP_MULTIPLICATOR_MOVE_MAX", {k::real, &p.xp_multiplicator_move_max}},
        {"XP_MULTIPLICATOR_FONT", {k::text, &p.xp_multiplicator_font}},
        {"XP_MULTIPLICATOR_FONT_SIZE", {k::real, &p.xp_multiplicator_font_size}},
        {"PLAYER_AXE_HIT_ENEMY_SOUND", {k::sound, &p.player_axe_hit_enemy_sound}},
        {"PLAYER_HIT_BY_ENEMY_SOUND", {k::sound, &p.player_hit_by_enemy_sound}},
        {"PLAYER_INVENTORY_MAX", {k::byte, &p.player_inventory_max}},
        {"PLAYER_INVENTORY_X", {k::real, &p.player_inventory_x}},
        {"PLAYER_INVENTORY_Y", {k::real, &p.player_inventory_y}},
        {"PLAYER_INVENTORY_BANNER_GFX", {k::picture, &p.player_inventory_banner_gfx}},
        {"PLAYER_INVENTORY_SHOW", {k::on_off, &p.player_inventory_show}},
        {"PLAYER_INVENTORY_BANNER_X", {k::real, &p.player_inventory_banner_x}},
        {"PLAYER_INVENTORY_BANNER_Y", {k::real, &p.player_inventory_banner_y}},
        {"PLAYER_INVENTORY_BANNER_TRANSPARENCY", {k::integer, &p.player_inventory_banner_transparency}},
        {"PLAYER_INVENTORY_ITEM_Y_OFFSET", {k::real, &p.player_inventory_item_y_offset}},
        {"PLAYER_INVENTORY_ITEM_X_OFFSET", {k::real, &p.player_inventory_item_x_offset}},
        {"PLAYER_GOLD_TEXT_OFFSET_Y", {k::real, &p.player_gold_text_offset_y}},
        {"PLAYER_GOLD_TEXT_OFFSET_X", {k::real, &p.player_gold_text_offset_x}},
        {"PLAYER_INVENTORY_TEXT_OFFSET_Y", {k::real, &p.player_inventory_text_offset_y}},
        {"PLAYER_INVENTORY_TEXT_OFFSET_X", {k::real, &p.player_inventory_text_offset_x}},
        {"PLAYER_INVENTORY_RASTER_X", {k::integer, &p.player_inventory_raster_x}},
        {"PLAYER_INVENTORY_RASTER_Y", {k::integer, &p.player_inventory_raster_y}},
        {"PLAYER_INVENTORY_MAX_OBJECTS_PER_LINE", {k::integer, &p.player_inventory_max_objects_per_line}},
        {"PLAYER_INVENTORY_BANNER_TOPPER", {k::picture, &p.player_inventory_banner_topper}},
        {"PLAYER_INVENTORY_BANNER_TOPPER_TRANSPARENCY",
         {k::integer, &p.player_inventory_banner_topper_transparency}},
    };
    return table;
}

// Converts one value line by its kind into the entry's field.
void apply_value(const key_entry& entry, const std::string& value) {
    switch (entry.kind) {
    case value_kind::folder:
        *std::get<std::string*>(entry.field) = g.run.base_dir + trim_spaces(value);
        break;
    case value_kind::picture:
        *std::get<std::string*>(entry.field) = g.player_core.player_core + trim_spaces(value);
        break;
    case value_kind::picture_untrimmed:
        *std::get<std::string*>(entry.field) = g.player_core.player_core + value;
        break;
    case value_kind::sound: {
        // A repeated key loads the sound again; the handle it replaces would otherwise leak.
        plat::sound& handle = *std::get<plat::sound*>(entry.field);
        plat::free_sound(handle);
        handle = plat::load_sound(g.settings.soundpath + trim_spaces(value), true);
        break;
    }
    case value_kind::text:
        *std::get<std::string*>(entry.field) = trim_spaces(value);
        break;
    case value_kind::real:
        *std::get<float*>(entry.field) = static_cast<float>(parse_float(value));
        break;
    case value_kind::integer:
        *std::get<int32_t*>(entry.field) = static_cast<int32_t>(parse_int(value));
        break;
    case value_kind::byte:
        *std::get<int8_t*>(entry.field) = static_cast<int8_t>(parse_int(value));
        break;
    case value_kind::intensity: {
        // In 64 bits, so that the most negative values saturate instead of wrapping to negative.
        int64_t v = static_cast<int32_t>(parse_int(value));
        *std::get<int32_t*>(entry.field) = static_cast<int32_t>(std::clamp<int64_t>(255 - v, 0, INT32_MAX));
        break;
    }
    case value_kind::on_off:
        *std::get<int32_t*>(entry.field) = static_cast<int32_t>(parse_int(value)) != 0 ? 1 : 0;
        break;
    }
}

// Loads one picture with alpha blending; the handle it replaces is freed first. A key that never
// came has no path, which is no picture (and no warning).
bool reload(plat::sprite& handle, const std::string& path) {
    plat::free_sprite(handle);
    handle = path.empty() ? 0 : plat::load_sprite(path, true);
    return plat::sprite_valid(handle);
}

// Loads a bar picture zoomed to its full size; false when it did not load.
bool load_bar(plat::sprite& handle, const std::string& path, float w, float h) {
    if (!reload(handle, path)) return false;
    plat::zoom_sprite(handle, whole_pixels(w), whole_pixels(h));
    return true;
}

}  // namespace

bool is_player_core_key(std::string_view key) { return key_table().count(key) != 0; }

void apply_player_setting(plat::line_reader& file, const std::string& key_line) {
    auto found = key_table().find(trim_spaces(key_line));
    if (found == key_table().end()) return;
    apply_value(found->second, file.read_line());  // "" when the key is the last line
}

bool read_player_core_file(const std::string& path) {
    plat::line_reader file;
    if (!file.open(path)) return false;
    while (!file.eof()) apply_player_setting(file, file.read_line());
    file.close();
    load_player_pictures();
    return true;
}

void load_player_pictures() {
    player_core_t& p = g.player_core;
    if (!load_bar(p.health_bar_sprite, p.player_health_bar, p.player_health_bar_width, p.player_health_bar_height))
        p.player_health_bar_show = 0;
    if (!load_bar(p.health_bar_back_sprite, p.player_health_bar_back, p.player_health_bar_width,
                  p.player_health_bar_back_height))
        p.player_health_bar_show = 0;
    if (!load_bar(p.xp_bar_sprite, p.player_xp_bar, p.player_xp_bar_width, p.player_xp_bar_height))
        p.player_xp_bar_show = 0;
    if (!load_bar(p.xp_bar_back_sprite, p.player_xp_bar_back, p.player_xp_bar_width, p.player_xp_bar_back_height))
        p.player_xp_bar_show = 0;
    load_bar(p.quest_bar_sprite, p.player_quest_bar, p.player_quest_bar_width, p.player_quest_bar_height);
    load_bar(p.quest_bar_back_sprite, p.player_quest_bar_back, p.player_quest_bar_width, p.player_quest_bar_height);
    // The shield bar is sized by the bar update; the shield and the symbol keep their own size.
    reload(p.shield_sprite, p.player_shield);
    reload(p.shield_bar_sprite, p.player_shield_bar);
    reload(p.health_bar_symbol_sprite, p.player_health_bar_symbol);
    p.inventory_banner_loaded = reload(p.inventory_banner_sprite, p.player_inventory_banner_gfx) ? 1 : 0;
    p.inventory_banner_topper_loaded =
        reload(p.inventory_banner_topper_sprite, p.player_inventory_banner_topper) ? 1 : 0;
}

}  // namespace velmoor
