// The debug overlay: a column of engine numbers at the right-hand edge of the screen, and the F12
// key that switches the virtual buffer while the column is shown.
#include "presentation/debug_overlay.h"

#include <cmath>
#include <cstdio>

#include "core/numbers.h"
#include "engine/engine_state.h"
#include "platform/platform.h"

namespace velmoor {
namespace {

// No font of the configuration is selected for the overlay: it uses the platform's default face,
// in a slot that start-up leaves free.
constexpr int overlay_font = 1;
constexpr int overlay_font_size = 12;
constexpr uint32_t overlay_colour = plat::rgb(200, 200, 200);
constexpr int column_from_right = 96;

// Hit points as the HUD shows them: rounded half away from zero, without decimals (%.0f keeps
// values beyond the integer types exact).
std::string whole(float v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(std::round(v)) + 0.0);
    return buffer;
}

std::string decimal(int64_t v) { return std::to_string(v); }

}  // namespace

int64_t memory_in_use() {
    return static_cast<int64_t>(plat::resident_memory());
}

std::vector<overlay_line> debug_overlay_lines() {
    const player_t& p = g.player;
    std::vector<overlay_line> lines = {
        {8, "FPS  : " + decimal(g.run.fps)},
        {24, "RAM : " + decimal(memory_in_use() / 1024 / 1024)},
        {40, "BUF : " + decimal(static_cast<int64_t>(g.world.sprite_cache.size()))},
        {56, "ERR : " + decimal(g.log.error_count)},
        {72, "OBJ : " + decimal(static_cast<int64_t>(g.world.objects.size()))},
        {88, "IDX : " + decimal(static_cast<int64_t>(g.world.draw_list.size()))},
        {104, "VBL  : " + decimal(g.settings.vsync)},
        {120, "MUS  : M"},
        {136, "LIMIT: " + decimal(g.run.object_limit)},
        {152, "HP   : " + whole(p.hp)},
        {168, "SEED : " + decimal(g.settings.butterflyeffect)},
        {184, "MUL: " + format_number(g.fight.xp_multiplier.multiplier)},
        {200, "DEF: " + format_number(p.shield)},
        {216, "ATT: " + format_number(p.axe)},
        {232, "MFI: " + decimal(g.world.switches.map_fight)},
        {248, "GOLD: " + decimal(p.gold)},
        {264, std::string("INPUT: ") + (g.input.controller_connected ? "CON" : "KEY")},
        {280, "INMA: " + decimal(g.player_core.player_inventory_max)},
    };
    // Items join the inventory at its end, so the last one is the list's current item.
    if (!g.inventory.items.empty()) {
        lines.push_back({296, "INAC: " + g.inventory.items.back().name});
        lines.push_back({312, "INSI: " + decimal(static_cast<int64_t>(g.inventory.items.size()))});
    }
    return lines;
}

void draw_debug_overlay() {
    // Asked for on first use, so the overlay costs nothing while it is never shown.
    if (!plat::font_loaded(overlay_font)) plat::load_default_font(overlay_font, overlay_font_size);
    const int x = g.run.engine_internal_screen_w - column_from_right;
    for (const overlay_line& line : debug_overlay_lines())
        plat::draw_text(overlay_font, x, line.y, line.text, overlay_colour);
    // Tested only while shown: F12 pressed with the overlay hidden changes nothing.
    if (plat::key_released(plat::key::f12)) g.settings.use_virtual_buffer = 1 - g.settings.use_virtual_buffer;
}

}  // namespace velmoor
