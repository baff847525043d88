// The player core file reader: a key table with the field of each key, every line tested as a key.
#include "core/player_core_file.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <type_traits>

#include "core/numbers.h"
#include "engine/engine_state.h"

namespace velmoor {
namespace {

using p = player_core_t;

// Each value lands in its field in the field's width.
template <auto field>
void store(const key_value& v) {
    // The field is a template argument, so each table entry gets a plain function of its own that
    // fits the entry's apply pointer. The field's type then picks the branch at compile time.
    auto& target = g.player_core.*field;
    using field_type = std::remove_cvref_t<decltype(target)>;
    // The entry's kind must suit the field: text fields read v.text, floating fields v.number and
    // the rest v.integer, and a member the kind did not fill is still 0. The text is copied
    // because v.text is a view into the line. An integer too wide for its field keeps its low
    // bits, so 4294967297 in a 32-bit field is stored as 1.
    if constexpr (std::is_same_v<field_type, std::string>) target = std::string(v.text);
    else if constexpr (std::is_floating_point_v<field_type>) target = static_cast<field_type>(v.number);
    else target = static_cast<field_type>(v.integer);
}

// The two parts are joined without a separator, so a value that names a folder has to bring its
// own closing slash for the picture names added later. An empty value leaves base_dir alone.
template <std::string p::*field>
void folder(const key_value& v) { g.player_core.*field = g.run.base_dir + std::string(v.text); }

// Joined to PLAYER_CORE as it stands when the line is read, so a later PLAYER_CORE line does not move it.
template <std::string p::*field>
void picture(const key_value& v) { g.player_core.*field = g.player_core.player_core + std::string(v.text); }

// Opened at once as a streamed sound; a repeated key loads it again, and the handle it replaces
// would otherwise leak.
template <plat::sound p::*field>
void sound(const key_value& v) {
    // A reference, so the new handle lands in the same field the old one is freed from.
    plat::sound& handle = g.player_core.*field;
    plat::free_sound(handle);
    // The sound path is read at this moment, so the settings that fill it must be in place before
    // a sound key is applied; changing it afterwards does not move sounds already loaded.
    handle = plat::load_sound(g.settings.soundpath + std::string(v.text), true);
}

// Stored as the draw intensity 255 - v, 0 when that is negative; in 64 bits, so that the most
// negative values saturate instead of wrapping to negative.
template <int32_t p::*field>
void intensity(const key_value& v) {
    // The value is cut to 32 bits first and only then widened for the subtraction. 55 gives 200
    // and 300 gives 0, while -2147483648 gives 2147483903, which the clamp holds at 2147483647. A
    // small negative value such as -10 is kept as 265, above 255.
    const int64_t given = static_cast<int32_t>(v.integer);
    g.player_core.*field = static_cast<int32_t>(std::clamp<int64_t>(255 - given, 0, INT32_MAX));
}

// Any non-zero 32-bit value switches it on.
template <int32_t p::*field>
void on_off(const key_value& v) { g.player_core.*field = static_cast<int32_t>(v.integer) != 0 ? 1 : 0; }

using k = value_kind;

// Kind and function have to match in each row: folder, picture and sound read the text, intensity
// and on_off the integer. Transparency rows that use store keep the number as given, so 55 stays
// 55 there, where an intensity row turns it into 200. The table is longer than the short-table
// limit, so lookups go through the index, which would keep only the first of two rows with the
// same key. As some keys begin with XP_, the keys share no common prefix, and an unknown line is
// reported only when a key is near it.
const key_entry<> entries[] = {
    {"PLAYER_CORE", k::trimmed, folder<&p::player_core>},
    {"PLAYER_SOUND_ON_DEATH", k::trimmed, sound<&p::player_sound_on_death>},
    {"PLAYER_SOUND_ON_LEVEL_UP", k::trimmed, sound<&p::player_sound_on_level_up>},
    {"PLAYER_SOUND_ON_FOUND_ALL_GEMS", k::trimmed, sound<&p::player_sound_on_found_all_gems>},
    {"PLAYER_SOUND_ON_FIGHT", k::trimmed, sound<&p::player_sound_on_fight>},
    {"PLAYER_SOUND_ON_SHIELD_CHARGE", k::trimmed, sound<&p::player_sound_on_shield_charge>},
    {"PLAYER_SOUND_ON_WIN", k::trimmed, sound<&p::player_sound_on_win>},
    {"PLAYER_INVENTORY_PICK_UP_SOUND", k::trimmed, sound<&p::player_inventory_pick_up_sound>},
    {"PLAYER_HEALTH_BAR_SYMBOL", k::text, picture<&p::player_health_bar_symbol>},
    {"PLAYER_HEALTH_BAR", k::trimmed, picture<&p::player_health_bar>},
    {"PLAYER_HEALTH_BAR_WIDTH", k::number, store<&p::player_health_bar_width>},
    {"PLAYER_HEALTH_BAR_HEIGHT", k::number, store<&p::player_health_bar_height>},
    {"PLAYER_HEALTH_BAR_POSITION_X", k::number, store<&p::player_health_bar_position_x>},
    {"PLAYER_HEALTH_BAR_POSITION_Y", k::number, store<&p::player_health_bar_position_y>},
    {"PLAYER_HEALTH_BAR_SHOW", k::integer, store<&p::player_health_bar_show>},
    {"PLAYER_HEALTH_BAR_TRANSPARENCY", k::integer, intensity<&p::player_health_bar_transparency>},
    {"PLAYER_HEALTH_BAR_BACK_TRANSPARENCY", k::integer, intensity<&p::player_health_bar_back_transparency>},
    {"PLAYER_HEALTH_BAR_BACK", k::trimmed, picture<&p::player_health_bar_back>},
    {"PLAYER_HEALTH_BAR_BACK_OFFSET_X", k::number, store<&p::player_health_bar_back_offset_x>},
    {"PLAYER_HEALTH_BAR_BACK_OFFSET_Y", k::number, store<&p::player_health_bar_back_offset_y>},
    {"PLAYER_HEALTH_BAR_BACK_HEIGHT", k::number, store<&p::player_health_bar_back_height>},
    {"PLAYER_XP_BAR", k::trimmed, picture<&p::player_xp_bar>},
    {"PLAYER_XP_BAR_BACK", k::trimmed, picture<&p::player_xp_bar_back>},
    {"PLAYER_XP_BAR_WIDTH", k::number, store<&p::player_xp_bar_width>},
    {"PLAYER_XP_BAR_HEIGHT", k::number, store<&p::player_xp_bar_height>},
    {"PLAYER_XP_BAR_POSITION_X", k::number, store<&p::player_xp_bar_position_x>},
    {"PLAYER_XP_BAR_POSITION_Y", k::number, store<&p::player_xp_bar_position_y>},
    {"PLAYER_XP_BAR_SHOW", k::integer, store<&p::player_xp_bar_show>},
    {"PLAYER_XP_BAR_TRANSPARENCY", k::integer, intensity<&p::player_xp_bar_transparency>},
    {"PLAYER_XP_BAR_BACK_TRANSPARENCY", k::integer, intensity<&p::player_xp_bar_back_transparency>},
    {"PLAYER_XP_BAR_BACK_OFFSET_X", k::number, store<&p::player_xp_bar_back_offset_x>},
    {"PLAYER_XP_BAR_BACK_OFFSET_Y", k::number, store<&p::player_xp_bar_back_offset_y>},
    {"PLAYER_XP_BAR_BACK_HEIGHT", k::number, store<&p::player_xp_bar_back_height>},
    {"PLAYER_XP_BAR_BACK_WIDTH", k::number, store<&p::player_xp_bar_back_width>},
    // Start-up hands it to the player's xp_needed, which the save file then overwrites.
    {"PLAYER_START_XP", k::number, store<&p::player_start_xp>},
    {"PLAYER_QUEST_BAR_WIDTH", k::number, store<&p::player_quest_bar_width>},
    {"PLAYER_QUEST_BAR_HEIGHT", k::number, store<&p::player_quest_bar_height>},
    {"PLAYER_QUEST_BAR_BACK", k::trimmed, picture<&p::player_quest_bar_back>},
    {"PLAYER_QUEST_BAR", k::trimmed, picture<&p::player_quest_bar>},
    {"PLAYER_QUEST_BAR_POSITION_X", k::number, store<&p::player_quest_bar_position_x>},
    {"PLAYER_QUEST_BAR_POSITION_Y", k::number, store<&p::player_quest_bar_position_y>},
    {"PLAYER_QUEST_BAR_BACK_TRANSPARENCY", k::integer, intensity<&p::player_quest_bar_back_transparency>},
    {"PLAYER_QUEST_BAR_TRANSPARENCY", k::integer, intensity<&p::player_quest_bar_transparency>},
    {"PLAYER_INFO_FONT", k::trimmed, store<&p::player_info_font>},
    {"PLAYER_INFO_FONT_SIZE", k::number, store<&p::player_info_font_size>},
    {"PLAYER_SHIELD", k::trimmed, picture<&p::player_shield>},
    {"PLAYER_SHIELD_SOUND", k::trimmed, sound<&p::player_shield_sound>},
    {"PLAYER_SHIELD_SHOW_TIMER", k::integer, store<&p::player_shield_show_timer>},
    {"PLAYER_SHIELD_BAR", k::trimmed, picture<&p::player_shield_bar>},
    {"PLAYER_SHIELD_BAR_TRANSPARENCY", k::integer, store<&p::player_shield_bar_transparency>},
    {"PLAYER_DEFENCE_TIMER", k::integer, store<&p::player_defence_timer>},
    {"PLAYER_SHIELD_BAR_WIDTH", k::integer, store<&p::player_shield_bar_width>},
    {"PLAYER_SHIELD_BAR_HEIGHT", k::integer, store<&p::player_shield_bar_height>},
    {"XP_MULTIPLICATOR_START_VALUE", k::number, store<&p::xp_multiplicator_start_value>},
    {"XP_MULTIPLICATOR_VALUE_ADD", k::number, store<&p::xp_multiplicator_value_add>},
    {"XP_MULTIPLICATOR_VALUE_REDUCE", k::number, store<&p::xp_multiplicator_value_reduce>},
    {"XP_MULTIPLICATOR_TIMER", k::integer, store<&p::xp_multiplicator_timer>},
    {"XP_MULTIPLICATOR_MOVE_Y", k::number, store<&p::xp_multiplicator_move_y>},
    {"XP_MULTIPLICATOR_MOVE_MAX", k::number, store<&p::xp_multiplicator_move_max>},
    {"XP_MULTIPLICATOR_FONT", k::trimmed, store<&p::xp_multiplicator_font>},
    {"XP_MULTIPLICATOR_FONT_SIZE", k::number, store<&p::xp_multiplicator_font_size>},
    {"PLAYER_AXE_HIT_ENEMY_SOUND", k::trimmed, sound<&p::player_axe_hit_enemy_sound>},
    {"PLAYER_HIT_BY_ENEMY_SOUND", k::trimmed, sound<&p::player_hit_by_enemy_sound>},
    {"PLAYER_INVENTORY_MAX", k::integer, store<&p::player_inventory_max>},
    {"PLAYER_INVENTORY_X", k::number, store<&p::player_inventory_x>},
    {"PLAYER_INVENTORY_Y", k::number, store<&p::player_inventory_y>},
    {"PLAYER_INVENTORY_BANNER_GFX", k::trimmed, picture<&p::player_inventory_banner_gfx>},
    {"PLAYER_INVENTORY_SHOW", k::integer, on_off<&p::player_inventory_show>},
    {"PLAYER_INVENTORY_BANNER_X", k::number, store<&p::player_inventory_banner_x>},
    {"PLAYER_INVENTORY_BANNER_Y", k::number, store<&p::player_inventory_banner_y>},
    {"PLAYER_INVENTORY_BANNER_TRANSPARENCY", k::integer, store<&p::player_inventory_banner_transparency>},
    {"PLAYER_INVENTORY_ITEM_Y_OFFSET", k::number, store<&p::player_inventory_item_y_offset>},
    {"PLAYER_INVENTORY_ITEM_X_OFFSET", k::number, store<&p::player_inventory_item_x_offset>},
    {"PLAYER_GOLD_TEXT_OFFSET_Y", k::number, store<&p::player_gold_text_offset_y>},
    {"PLAYER_GOLD_TEXT_OFFSET_X", k::number, store<&p::player_gold_text_offset_x>},
    {"PLAYER_INVENTORY_TEXT_OFFSET_Y", k::number, store<&p::player_inventory_text_offset_y>},
    {"PLAYER_INVENTORY_TEXT_OFFSET_X", k::number, store<&p::player_inventory_text_offset_x>},
    {"PLAYER_INVENTORY_RASTER_X", k::integer, store<&p::player_inventory_raster_x>},
    {"PLAYER_INVENTORY_RASTER_Y", k::integer, store<&p::player_inventory_raster_y>},
    {"PLAYER_INVENTORY_MAX_OBJECTS_PER_LINE", k::integer, store<&p::player_inventory_max_objects_per_line>},
    {"PLAYER_INVENTORY_BANNER_TOPPER", k::trimmed, picture<&p::player_inventory_banner_topper>},
    {"PLAYER_INVENTORY_BANNER_TOPPER_TRANSPARENCY", k::integer, store<&p::player_inventory_banner_topper_transparency>},
};

// Loads one picture with alpha blending; the handle it replaces is freed first. A key that never
// came has no path, which is no picture (and no warning).
bool reload(plat::sprite& handle, const std::string& path) {
    // Freed before the path is looked at, so that an empty path or a failed load cannot leave the
    // field holding a picture that is already gone.
    plat::free_sprite(handle);
    handle = path.empty() ? 0 : plat::load_sprite(path, true);
    // Asked of the stored handle, so an empty path and a failed load are judged by the same test
    // as a picture that loaded.
    return plat::sprite_valid(handle);
}

// Loads a bar picture zoomed to its full size; false when it did not load.
bool load_bar(plat::sprite& handle, const std::string& path, float w, float h) {
    // Zooming needs a valid handle, so a failed load leaves before it and lets the caller decide
    // what to switch off.
    if (!reload(handle, path)) return false;
    // Sizes become whole pixels with ties to even: 2.5 gives 2 and 3.5 gives 4. A size that is not
    // finite becomes 0.
    plat::zoom_sprite(handle, whole_pixels(w), whole_pixels(h));
    return true;
}

}  // namespace

// The table is built on the first call and shared by every later one. It is handed out by
// reference because it cannot be copied, and it points into entries, which lives as long as the
// program.
const key_table<>& player_core_keys() {
    // Keys are compared after the spaces around the line are removed, but letter case still
    // counts. Integers may be written as "$FF" for 255 or "%101" for 5.
    static const key_table<> table("player_core", entries, {key_trimmed, parse_int, parse_float});
    return table;
}

// Compares the key exactly as given, without the trimming that find_line does, so a caller holding
// a raw line with spaces around the key gets false.
bool is_player_core_key(std::string_view key) { return player_core_keys().find(key) != nullptr; }

// For a reader that meets player keys among its own lines. The value line is taken from the file
// only when the key is known; otherwise the reader stays where it was. Picture keys only store
// their paths here, so load_player_pictures has to run afterwards for them to show, while sound
// keys load at once.
void apply_player_setting(plat::line_reader& file, const std::string& key_line) {
    if (const auto* entry = player_core_keys().find_line(key_line))
        player_core_keys().apply(*entry, file.read_line());  // "" when the key is the last line
}

// False means only that the file did not open, and nothing has been changed then. A picture that
// fails to load does not alter the result, and keys absent from the file leave their fields as
// they were.
bool read_player_core_file(const std::string& path) {
    plat::line_reader file;
    if (!file.open(path)) return false;
    player_core_keys().read_keyed_lines(file);
    file.close();
    // Run after the whole file is read because keys may come in any order: PLAYER_HEALTH_BAR_WIDTH
    // can follow PLAYER_HEALTH_BAR, and the zoom needs both.
    load_player_pictures();
    return true;
}

// Works from the fields of g.player_core alone and frees each old handle, so it can be run again
// after paths or sizes change.
void load_player_pictures() {
    player_core_t& p = g.player_core;
    // The show fields are only ever cleared here, never set. Once a failed load has switched a bar
    // off, a later successful one does not bring it back; the SHOW value has to be stored again
    // first.
    if (!load_bar(p.health_bar_sprite, p.player_health_bar, p.player_health_bar_width, p.player_health_bar_height))
        p.player_health_bar_show = 0;
    // The background takes the width of the bar in front of it and only its height from its own
    // key. Either picture failing hides the whole bar.
    if (!load_bar(p.health_bar_back_sprite, p.player_health_bar_back, p.player_health_bar_width,
                  p.player_health_bar_back_height))
        p.player_health_bar_show = 0;
    if (!load_bar(p.xp_bar_sprite, p.player_xp_bar, p.player_xp_bar_width, p.player_xp_bar_height))
        p.player_xp_bar_show = 0;
    // Same rule as the health bar: the width comes from PLAYER_XP_BAR_WIDTH, so front and back
    // cover the same span.
    if (!load_bar(p.xp_bar_back_sprite, p.player_xp_bar_back, p.player_xp_bar_width, p.player_xp_bar_back_height))
        p.player_xp_bar_show = 0;
    // The results are not used for the quest bar: a failed load changes no show field.
    load_bar(p.quest_bar_sprite, p.player_quest_bar, p.player_quest_bar_width, p.player_quest_bar_height);
    // Front and back share both width and height.
    load_bar(p.quest_bar_back_sprite, p.player_quest_bar_back, p.player_quest_bar_width, p.player_quest_bar_height);
    // The shield bar is sized by the bar update; the shield and the symbol keep their own size.
    reload(p.shield_sprite, p.player_shield);
    reload(p.shield_bar_sprite, p.player_shield_bar);
    reload(p.health_bar_symbol_sprite, p.player_health_bar_symbol);
    // Unlike the show fields, the loaded fields are written both ways, so a repeated call can turn
    // a 0 back into 1.
    p.inventory_banner_loaded = reload(p.inventory_banner_sprite, p.player_inventory_banner_gfx) ? 1 : 0;
    p.inventory_banner_topper_loaded =
        reload(p.inventory_banner_topper_sprite, p.player_inventory_banner_topper) ? 1 : 0;
}

}  // namespace velmoor
