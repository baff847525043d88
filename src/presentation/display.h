// The frame display: the game window, the world pass, the modal overlays, the HUD and the flip.
#pragma once

#include <cstdint>

#include "presentation/presentation_state.h"

namespace velmoor {

// Our credits line: the window title after "Velmoor: ", and the bottom line of the screen when
// SHOW_VERSION_INFO is 1.
inline constexpr const char* credits_line = "a data-driven action RPG engine";

// The window's icon in the data tree (the desktop's icons are drawn from the same picture).
inline constexpr const char* window_icon = "data/icons/velmoor-128.png";

// Opens the game window with its drawing surface of the configured internal size and the data
// tree's icon, hides the mouse cursor and computes the NPC text window metrics.
void open_game_screen(int x, int y);
// Draws and flips one frame: the world pass, then finish_frame (nothing while the world is built).
void display_frame();
// Modal overlays and their dialogs, debug overlay, HUD, NPC window, flip and frame count.
void finish_frame();
// Counts displayed frames and publishes fps once a second.
void count_frames();

}  // namespace velmoor
