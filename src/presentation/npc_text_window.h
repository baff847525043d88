// The NPC text window across the bottom sixth of the screen.
#pragma once

namespace velmoor {

// Draws the window while it is open (called every frame, in every state); the first frame of an
// opening plays the pop-up sound and puts the game into the text state. Long texts scroll here.
void draw_npc_text_window();
// Reads the direction and the close button for the open window: +1 up (towards the beginning),
// -1 down (towards the end), else 0. The close button closes the window.
int npc_text_input();

}  // namespace velmoor
