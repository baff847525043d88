// The frame display: the game window and its icon, the world pass, the modal overlays, the
// screenshot key's picture and the flip.
#include "presentation/display.h"

#include "engine/engine_state.h"
#include "events/screen_pictures.h"
#include "platform/platform.h"
#include "presentation/debug_overlay.h"
#include "presentation/dialogs.h"
#include "presentation/hud.h"
#include "presentation/npc_text_window.h"
#include "presentation/screenshots.h"
#include "presentation/world_pass.h"

namespace velmoor {

void open_game_screen(int x, int y) {
    const float w = g.settings.engine_internal_screen_w_f;
    const float h = g.settings.engine_internal_screen_h_f;
    plat::open_screen(static_cast<int>(w), static_cast<int>(h), x, y, g.settings.vsync == 1,
                      std::string("Velmoor: ") + credits_line);
    plat::hide_cursor();
    // The game's icon on the window, when the data tree has one.
    const std::string icon = g.run.base_dir + window_icon;
    if (plat::file_exists(icon)) plat::set_window_icon(icon);
    g.input.full_screen = plat::window_full_screen() ? 1 : 0;
    display_t& d = g.display;
    d.text_window_x = 0;
    d.text_window_y = h - h / 6;
    d.text_window_w = w;
    d.text_window_h = h / 6;
}

void display_frame() {
    // While a world is being built the previous picture stays: no clear and no flip.
    if (g.run.world_ready == 0) return;
    world_pass();
    finish_frame();
    if (g.run.game_state == state_end_screen) end_screen_step();
}

namespace {

// A modal screen: its state, its picture and the intensity it is drawn at, and the dialog that
// runs its own loop until the state changes.
struct modal_screen {
    uint8_t state;
    screen_picture screens_t::*picture;
    int intensity;
    void (*dialog)();
    bool needs_pause_graphic;  // the pause question is only asked with its picture loaded
};

// In this order: a dialog can leave the game in the state of one further down.
constexpr modal_screen modal_screens[] = {
    {state_pause_question, &screens_t::pause, 240, pause_dialog, true},
    {state_game_over, &screens_t::game_over, 240, game_over_dialog, false},
    {state_controller_lost, &screens_t::no_controller, 255, controller_lost_dialog, false},
};

}  // namespace

void finish_frame() {
    // Each modal dialog runs its own loop until it leaves its state, so every test reads the
    // state afresh.
    for (const modal_screen& modal : modal_screens) {
        if (g.run.game_state != modal.state) continue;
        // Read when first shown; a missing picture is reported then.
        const plat::sprite picture = screen_picture_sprite(g.screens.*modal.picture);
        if (modal.needs_pause_graphic) {
            g.run.pause_graphic_loaded = plat::sprite_valid(picture) ? 1 : 0;
            if (!g.run.pause_graphic_loaded) continue;
        }
        plat::draw_sprite(picture, 0, 0, modal.intensity);
        plat::flip();
        modal.dialog();
    }
    if (g.run.show_debug) draw_debug_overlay();
    if (g.run.game_state == state_playing) draw_hud();
    draw_npc_text_window();
    take_wanted_screenshot();
    plat::flip();
    count_frames();
}

void count_frames() {
    display_t& d = g.display;
    const int32_t now = plat::clock_ms();
    if (d.fps_window_start == 0) d.fps_window_start = now;
    ++d.fps_frames;
    // Unsigned subtraction stays defined when the 32-bit clock wraps.
    if (static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(d.fps_window_start)) > 999) {
        g.run.fps = d.fps_frames;
        d.fps_window_start = 0;
        d.fps_frames = 0;
    }
}

}  // namespace velmoor
