// The frame display: the game window, the world pass, the HUD and the flip.
#pragma once

namespace velmoor {

// State of the frame display and the HUD.
struct display_t {
};


// Opens the game window with its drawing surface of the configured internal size.
void open_game_screen(int x, int y);
// Draws and flips one frame (nothing while the world is being built).
void display_frame();

}  // namespace velmoor
