// The debug overlay of engine numbers, switched by SHOW_DEBUG and F12.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmoor {

// One line of the overlay: its text and the y it is drawn at.
struct overlay_line {
    int y;
    std::string text;
};

// The overlay's lines as they would be drawn now, top to bottom: 18, or 20 while the inventory
// holds an item.
std::vector<overlay_line> debug_overlay_lines();

// Draws the overlay at the right-hand edge and handles its F12 toggle of USE_VIRTUAL_BUFFER;
// finish_frame calls it while SHOW_DEBUG is set.
void draw_debug_overlay();

// Resident memory of the process in bytes, 0 when the system cannot tell.
int64_t memory_in_use();

}  // namespace velmoor
