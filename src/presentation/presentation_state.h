// State of the presentation: the screen pictures, the frame display, the HUD and the player message.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace velmoor {

// The shared player message; a new message replaces the one on screen at once.
struct screen_message_t {
    std::string text_de;           // German text
    std::string text_en;           // English text
    uint8_t raised = 0;            // 1 when raised, 0 once the HUD finds it expired
    int32_t duration_ms = 3000;    // display time of a normal message; a short one shows half
    int32_t hide_at = 0;           // clock value after which the message is no longer drawn
};

// Screen pictures loaded at start-up (sprite handles, 0 when loading failed).
struct screens_t {
    plat::sprite bootscreen = 0;
    plat::sprite pause = 0;
    plat::sprite continue_ = 0;
    plat::sprite dialog_banner = 0;
    plat::sprite loading = 0;
    plat::sprite game_over = 0;
    plat::sprite no_controller = 0;
};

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

}  // namespace velmoor
