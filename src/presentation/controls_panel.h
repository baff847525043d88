// The controls panel: the keys and buttons in effect, written over an object that lists controls.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "world/map_object.h"

namespace velmoor {

// The texts of one row of object_controls_rows in the game's language: the keyboard column and the
// controller column. Items are control names as the controls file writes them ("attack"), whose
// keys and buttons in effect are shown ("-" when none is bound), or the settings "language",
// "sound_on" and "controls_file", whose values are shown in the keyboard column; an unknown item
// shows as "?item" so that its author sees it.
struct controls_row_text {
    std::vector<std::string> keys;     // one entry per key or value, duplicates left out
    std::vector<std::string> buttons;  // one entry per button
    bool controls = false;             // the row names a control (else the keyboard column may use the width of both)
};
controls_row_text controls_row(std::string_view row);

// The rows of object_controls_rows: separated by ";", items by spaces or commas; an empty row
// leaves a line free.
std::vector<std::string_view> controls_rows_of(std::string_view rows);
// The items of object_controls_rows that are neither a control nor a setting a row can show, in
// order (the data checker names them).
std::vector<std::string> unknown_controls_items(std::string_view rows);

// items joined by ", ", as many as fit into width pixels of the GUI font, "…" standing for the rest;
// a first item too wide on its own keeps its end ("…/velmoor/controls.conf").
std::string fitted_items(const std::vector<std::string>& items, int width);

// Writes the rows of an object's object_controls_rows over it, the object's top-left corner
// standing at (sx, sy) on the screen; nothing for an object without rows or drawn invisible
// (intensity 0). The world pass calls it right after the object's picture.
void draw_controls_panel(const map_object& o, double sx, double sy);

}  // namespace velmoor
