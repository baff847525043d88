// The inventory strip the HUD shows while playing: banner, item pictures, gold, names, topper.
#include "presentation/inventory_strip.h"

#include <string>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

constexpr int gui_font = 3;
constexpr int gold_font = 7;  // the 18-point "ARIAL" slot
constexpr uint32_t white = 0xFFFFFF;

int px(float v) { return screen_px(static_cast<double>(v)); }

}  // namespace

void draw_inventory() {
    const player_core_t& c = g.player_core;
    if (c.inventory_banner_loaded != 1 || c.player_inventory_show == 0) return;
    const float bx = c.player_inventory_banner_x, by = c.player_inventory_banner_y;
    plat::draw_sprite(c.inventory_banner_sprite, px(bx), px(by), c.player_inventory_banner_transparency);

    // Pictures on the raster; a line holds one picture more than the setting says, as the column
    // is reset only once it has passed the last place.
    const int64_t raster_x = c.player_inventory_raster_x, raster_y = c.player_inventory_raster_y;
    const int64_t per_line = c.player_inventory_max_objects_per_line;
    int64_t col = 0, row = 0;
    for (const inventory_item& item : g.inventory.items) {
        if (item.picture == 0) continue;
        plat::draw_sprite(item.picture, px(bx + static_cast<float>(col) + c.player_inventory_item_x_offset),
                          px(by + static_cast<float>(row) + c.player_inventory_item_y_offset), 255);
        col += raster_x;
        if (col > per_line * raster_x) {
            col = 0;
            row += raster_y;
        }
    }

    plat::draw_text(gold_font, px(bx + c.player_gold_text_offset_x), px(by + c.player_gold_text_offset_y),
                    std::to_string(g.player.gold), white);

    // Names step by the text offset, every item whether it has a picture or not.
    const double text_step = static_cast<double>(c.player_inventory_text_offset_x);
    const double text_line = static_cast<double>(per_line) * static_cast<double>(round_even(text_step));
    double name_col = 0;
    int64_t name_row = 0;
    for (const inventory_item& item : g.inventory.items) {
        plat::draw_text(gui_font, px(bx + static_cast<float>(name_col) + c.player_inventory_item_x_offset),
                        px(by + static_cast<float>(name_row) + c.player_inventory_text_offset_y), item.name, white);
        name_col = static_cast<double>(round_even(name_col + text_step));
        if (name_col > text_line) {
            name_col = 0;
            name_row += raster_y;
        }
    }

    if (c.inventory_banner_topper_loaded == 1)
        plat::draw_sprite(c.inventory_banner_topper_sprite, px(bx), px(by),
                          c.player_inventory_banner_topper_transparency);
}

}  // namespace velmoor
