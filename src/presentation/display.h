// The frame display: the game window, the world pass, the modal overlays, the HUD and the flip.
#pragma once

#include <cstdint>

#include "presentation/screen_message.h"

namespace velmoor {

// Our credits line: the window title after "Velmoor: ", and the bottom line of the screen when
// SHOW_VERSION_INFO is 1.
inline constexpr const char* credits_line = "a data-driven action RPG engine";

// State of the frame display and the HUD.
struct display_t {
    screen_message_t screen_message;  // the player message the HUD shows
    int32_t fps_window_start = 0;     // clock value the current counting second began (0 = none)
    int32_t fps_frames = 0;           // frames counted in it
    int32_t fps = 0;                  // last published frames per second
    float text_window_x = 0;          // NPC text window: the full width of the bottom sixth
    float text_window_y = 0;
    float text_window_w = 0;
    float text_window_h = 0;
};

// Opens the game window with its drawing surface of the configured internal size, hides the
// mouse cursor and computes the NPC text window metrics.
void open_game_screen(int x, int y);
// Draws and flips one frame: the world pass, then finish_frame (nothing while the world is built).
void display_frame();
// Modal overlays and their dialogs, debug overlay, HUD, NPC window, flip and frame count.
void finish_frame();
// Counts displayed frames and publishes fps once a second.
void count_frames();

}  // namespace velmoor
