// The debug overlay of engine numbers, switched by SHOW_DEBUG and F12.
#pragma once

namespace velmoor {

// Draws the overlay and handles its F12 toggle; finish_frame calls it while SHOW_DEBUG is set.
void draw_debug_overlay();

}  // namespace velmoor
