// State of what the game raises for the player to see and hear: the player message, the screen
// pictures, the NPC text and the sound switch. Every layer above may raise them; presentation
// shows them.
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

// A screen picture read from its file the first time it is shown, so that start-up decodes only
// what it shows (most screens appear rarely, some never).
struct screen_picture {
    std::string file;              // base_dir + the setting; empty: none configured
    plat::sprite sprite = 0;       // the loaded picture; 0 before the first use or when it failed
    uint8_t tried = 0;             // 1 once reading was attempted, so a missing file is reported once
    uint8_t opaque = 0;            // 1: drawn without its alpha channel (the boot screen)
};

// The screen pictures, named at start-up and loaded on first use (the game-over picture at once).
struct screens_t {
    screen_picture bootscreen;
    screen_picture pause;
    screen_picture continue_;
    screen_picture dialog_banner;
    screen_picture loading;
    screen_picture game_over;
    screen_picture no_controller;
};

// Entries of the NPC text window, the closing "[B]" line included.
constexpr int npc_line_slots = 30;

// The NPC text window: the text on show, how far it is scrolled and where it came from.
struct npc_text_t {
    std::string npc_lines[npc_line_slots];  // lines on show; entry npc_line_count is "[B]"
    int32_t npc_line_count = 0;             // index of the "[B]" entry
    float npc_scroll = 0;                   // vertical scroll in pixels, 0 or negative
    float npc_last_line_y = 0;              // y of the "[B]" entry as drawn in the latest frame
    uint8_t npc_window_first_frame = 1;     // 1 until the first frame of an opening is drawn
    std::string npc_text_file;              // the file tried first (shown when SHOW_NPC_CORE is 1)
    std::string language_suffix;            // ".de" for German, empty for English
    int64_t npc_index = -1;                 // object-list position of the NPC being read
    uint8_t npc_window_open = 0;            // 1 while the NPC text window is shown
};

// The player's sound switch: lives for the whole run.
struct music_t {
    uint8_t sound_on = 1;  // sound and music switched on (the player's sound key)
};

}  // namespace velmoor
