// The player core file: the player's sounds, HUD pictures and layout, and the multiplier record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace velmoor {

// The experience multiplier and the floating "XP x" label that shows it.
struct xp_multiplier_t {
    float multiplier = 0;         // live multiplier; XP_MULTIPLICATOR_START_VALUE loads it
    int32_t multiplier_until = 0; // clock value after which the multiplier drops to 0
    float value_add = 0;          // XP_MULTIPLICATOR_VALUE_ADD: growth per enemy the axe defeats
    float value_reduce = 0;       // XP_MULTIPLICATOR_VALUE_REDUCE: no effect
    int32_t timer = 0;            // XP_MULTIPLICATOR_TIMER: ms from the last growth to the drop
    float move_y = 0;             // XP_MULTIPLICATOR_MOVE_Y: label rise per displayed frame
    float move_max = 0;           // XP_MULTIPLICATOR_MOVE_MAX: total rise of the label
    float label_x = 0;            // label screen position, set to the player's when it grows
    float label_y = 0;
    float label_risen = 0;        // distance the label has risen since it was anchored
    uint8_t label_spent = 0;      // 1 once the label rose past its maximum at the spot below
    float label_spent_x = 0;      // where it was then; a new anchor elsewhere shows it again
    float label_spent_y = 0;
};

// Settings of the player core file (HUD pictures and layout, sounds, inventory strip) and what
// load_player_pictures derives from them. Every field is 0 or empty while its key is absent.
struct player_core_t {
    std::string player_core;                        // folder of the HUD and inventory pictures
    // Event sounds (streamed handles, 0 when missing).
    plat::sound player_sound_on_death = 0;          // game-over dialog
    plat::sound player_sound_on_level_up = 0;       // player event 2
    plat::sound player_sound_on_found_all_gems = 0; // player event 0
    plat::sound player_sound_on_fight = 0;          // fight music
    plat::sound player_sound_on_shield_charge = 0;  // shield full again during a fight
    plat::sound player_sound_on_win = 0;            // player event 3
    plat::sound player_inventory_pick_up_sound = 0; // player event 4
    plat::sound player_shield_sound = 0;            // the shield takes a blow
    plat::sound player_axe_hit_enemy_sound = 0;     // the axe hits an enemy
    plat::sound player_hit_by_enemy_sound = 0;      // an enemy's blow reaches the player
    // Picture paths, joined to player_core when their line is read.
    std::string player_health_bar_symbol;           // health symbol (spaces kept in the name)
    std::string player_health_bar;
    std::string player_health_bar_back;
    std::string player_xp_bar;
    std::string player_xp_bar_back;
    std::string player_quest_bar;
    std::string player_quest_bar_back;
    std::string player_shield;                      // shield drawn around the player
    std::string player_shield_bar;
    std::string player_inventory_banner_gfx;
    std::string player_inventory_banner_topper;
    // Health bar: the anchor of the bars' left ends and of the HP, SHIELD and AXE texts.
    float player_health_bar_width = 0;              // full width of the bar and of its back
    float player_health_bar_height = 0;
    float player_health_bar_position_x = 0;         // anchor of the health bar
    float player_health_bar_position_y = 0;
    int8_t player_health_bar_show = 0;              // 1 draws the HUD bars
    int32_t player_health_bar_transparency = 0;     // draw intensity (255 - configured value)
    int32_t player_health_bar_back_transparency = 0;
    float player_health_bar_back_offset_x = 0;      // no effect
    float player_health_bar_back_offset_y = 0;      // the back is drawn this far above the bar
    float player_health_bar_back_height = 0;
    // Experience bar.
    float player_xp_bar_width = 0;                  // full width of the bar and of its back
    float player_xp_bar_height = 0;
    float player_xp_bar_position_x = 0;             // anchor of the bar and the LEVEL text
    float player_xp_bar_position_y = 0;
    int8_t player_xp_bar_show = 0;                  // no effect (the HUD follows the health bar's)
    int32_t player_xp_bar_transparency = 0;         // draw intensity (255 - configured value)
    int32_t player_xp_bar_back_transparency = 0;
    float player_xp_bar_back_offset_x = 0;          // no effect
    float player_xp_bar_back_offset_y = 0;          // the back is drawn this far above the bar
    float player_xp_bar_back_height = 0;
    float player_xp_bar_back_width = 0;             // no effect
    // Quest bar.
    float player_quest_bar_width = 0;               // full width of the bar and of its back
    float player_quest_bar_height = 0;
    float player_quest_bar_position_x = 0;          // anchor of the bar, its back and QUEST text
    float player_quest_bar_position_y = 0;
    int32_t player_quest_bar_back_transparency = 0; // draw intensity (255 - configured value)
    int32_t player_quest_bar_transparency = 0;
    // Shield and defence.
    int32_t player_shield_show_timer = 0;           // ms the shield picture stays visible
    int32_t player_shield_bar_transparency = 0;     // draw intensity, used as written
    int32_t player_defence_timer = 0;               // ms without recharge after a blow
    int32_t player_shield_bar_width = 0;            // full width of the shield bar
    int32_t player_shield_bar_height = 0;           // its height; also spaces SHIELD and AXE texts
    // Fonts of slots 4 (multiplier label) and 5 (player message).
    std::string xp_multiplicator_font;
    float xp_multiplicator_font_size = 0;
    std::string player_info_font;
    float player_info_font_size = 0;
    // Inventory strip.
    int8_t player_inventory_max = 0;                // number of inventory places
    float player_inventory_x = 0;                   // no effect
    float player_inventory_y = 0;                   // no effect
    int32_t player_inventory_show = 0;              // 1 shows the strip
    float player_inventory_banner_x = 0;            // screen position of the banner
    float player_inventory_banner_y = 0;
    int32_t player_inventory_banner_transparency = 0;  // draw intensity, used as written
    float player_inventory_item_x_offset = 0;       // first item picture from the banner
    float player_inventory_item_y_offset = 0;
    float player_gold_text_offset_x = 0;            // gold text from the banner
    float player_gold_text_offset_y = 0;
    float player_inventory_text_offset_x = 0;       // inventory text from the banner
    float player_inventory_text_offset_y = 0;
    int32_t player_inventory_raster_x = 0;          // spacing of the item places
    int32_t player_inventory_raster_y = 0;
    int32_t player_inventory_max_objects_per_line = 0;
    int32_t player_inventory_banner_topper_transparency = 0;  // draw intensity, used as written
    // The experience multiplier and its label.
    xp_multiplier_t xp_multiplier;
    // Sprites loaded by load_player_pictures (0 when the picture failed to load).
    plat::sprite health_bar_sprite = 0;
    plat::sprite health_bar_back_sprite = 0;
    plat::sprite xp_bar_sprite = 0;
    plat::sprite xp_bar_back_sprite = 0;
    plat::sprite quest_bar_sprite = 0;
    plat::sprite quest_bar_back_sprite = 0;
    plat::sprite shield_sprite = 0;
    plat::sprite shield_bar_sprite = 0;
    plat::sprite health_bar_symbol_sprite = 0;
    plat::sprite inventory_banner_sprite = 0;
    plat::sprite inventory_banner_topper_sprite = 0;
    uint8_t inventory_banner_loaded = 0;            // the banner picture loaded
    uint8_t inventory_banner_topper_loaded = 0;     // the topper picture loaded
};

// Reads the player core file at path (base_dir + PLAYER_SFX_INI) line by line and then loads its
// pictures. A file that does not open only sets the player's hp and hp_max to 10.
void read_player_core_file(const std::string& path);
// Applies one line of the file: when the line, spaces trimmed, is a key, its value is the next
// line of file (empty at the end of the file); any other line does nothing.
void apply_player_setting(plat::line_reader& file, const std::string& key_line);
// Loads the HUD and inventory pictures named by the settings and zooms the bars to full size;
// a missing health bar or back switches PLAYER_HEALTH_BAR_SHOW off.
void load_player_pictures();
// Whether key is exactly (letter case included) a key of the player core file, for data checkers.
bool is_player_core_key(std::string_view key);

}  // namespace velmoor
