// The NPC text window at the bottom of the screen: drawing the open text, scrolling it and the
// close button.
#include "presentation/npc_text_window.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/engine_state.h"
#include "events/npc_text.h"
#include "events/screen_pictures.h"
#include "platform/platform.h"
#include "simulation/input.h"

namespace velmoor {

namespace {

constexpr int npc_font_slot = 0;
constexpr int line_spacing = 24;
constexpr uint32_t window_colour = plat::rgb(0, 50, 100);  // the window when no banner picture loaded
constexpr uint32_t shadow_colour = plat::rgb(50, 25, 0);
constexpr uint32_t line_colour = plat::rgb(255, 255, 0);

}  // namespace

void draw_npc_text_window() {
    display_t& d = g.display;
    npc_text_t& t = g.npc_text;
    if (t.npc_window_open != 1) {
        t.npc_window_first_frame = 1;
        t.npc_scroll = 0;
        return;
    }
    if (t.npc_window_first_frame == 1) {
        play_text_window_sound();
        g.run.game_state = state_npc_text;
        t.npc_window_first_frame = 0;
    }
    const float top = d.text_window_y;
    const plat::sprite banner = screen_picture_sprite(g.screens.dialog_banner);
    if (plat::sprite_valid(banner)) {
        plat::draw_sprite(banner, 0, static_cast<int>(std::lround(top)), g.settings.text_field_intensy);
    } else {
        plat::fill_rect(0, static_cast<int>(std::lround(top)), static_cast<int>(std::lround(d.text_window_w)),
                        static_cast<int>(std::lround(d.text_window_h)), window_colour, 255);
    }
    // Shorter texts fit the window and are closed only by the input step. Every test reads the
    // input afresh, and so does every move, so a key let go in between moves nothing.
    if (t.npc_line_count > 4) {
        if (npc_text_input() == 1 && t.npc_scroll < 0 && npc_text_input() == 1) t.npc_scroll += 1;
        if (npc_text_input() == -1 && t.npc_last_line_y > top && npc_text_input() == -1) t.npc_scroll -= 1;
    }
    const float bottom = g.settings.engine_internal_screen_h_f;
    const int count = std::clamp<int32_t>(t.npc_line_count, 0, npc_line_slots - 1);
    for (int i = 0; i <= count; ++i) {
        const float y = top + static_cast<float>(line_spacing * i) + t.npc_scroll;
        t.npc_last_line_y = y;
        // Lines below the screen's edge would show nothing: they are not rendered at all.
        if (y < top || y >= bottom) continue;
        const int yi = static_cast<int>(std::lround(y));
        plat::draw_text(npc_font_slot, 12, yi, t.npc_lines[i], shadow_colour);
        plat::draw_text(npc_font_slot, 10, yi, t.npc_lines[i], line_colour);
    }
}

int npc_text_input() {
    // The controller supplies what it has; the keyboard the rest, unless only the controller plays.
    // Its buttons are only read here: the step's own input reading acts on them.
    int direction = dir_none;
    int button = action_nothing;
    if (g.settings.controller_only_mode == 1 || g.input.controller_connected == 1) {
        const int stick = controller_direction(stick_left);
        if (stick >= dir_up && stick <= dir_right) direction = stick;
        button = read_controller_buttons();
        if (button != action_nothing) note_input();
    }
    if (g.settings.controller_only_mode == 0 && (direction == dir_none || button != action_back)) {
        const int code = read_input(input_device::keyboard, input_mode::query);
        if (direction == dir_none && (code == action_up || code == action_down)) direction = code;
        if (code == action_back) button = code;
    }
    if (direction == dir_up) return 1;
    if (direction == dir_down) return -1;
    if (button == action_back) close_npc_text();
    return 0;
}

}  // namespace velmoor
