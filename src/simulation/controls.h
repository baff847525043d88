// The controls of the input: what a player can bind to keys and pad buttons, their defaults, the
// controls file that changes them, the pad mapping files, and the listing of what is in effect.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "simulation/simulation_state.h"

namespace velmoor {

// How a controller button gives a control.
enum class pad_use : uint8_t {
    none,   // not at all: a controller walks with its left stick
    held,   // every step while held, as the classic table's buttons do
    press,  // once when pressed: switches and one-off actions would repeat every step while held
};

// One control of the table, in control_code order.
struct control_entry {
    std::string_view name;         // as the controls file writes it
    int32_t action;                // the action code the control gives (input.h)
    key_chord keys[3];             // default keys (key 0 ends the list)
    int32_t buttons[2];            // default controller buttons (0 ends the list)
    pad_use pad;                   // how a button bound to it gives it
    std::string_view help;         // what it does, for the listing
};

std::span<const control_entry> control_table();
// The control whose file name this is (letter case ignored); control_count when none is.
int control_named(std::string_view name);

// Gives every control its default keys and buttons (the engine state's reset calls it).
void set_default_controls();
// The controls file: $XDG_CONFIG_HOME/velmoor/controls.conf (else ~/.config/velmoor/).
std::string controls_file_path();
// Reads a controls file over the bindings in effect. A missing file changes nothing. A line that
// cannot be read is named with its file and line number on stderr and changes nothing, so its
// control keeps what it had. Records the path in g.input.controls_file when the file was read.
void read_controls_file(const std::string& path);
// "LCTRL+S", "SPACE": a key chord as the controls file writes it.
std::string chord_name(const key_chord& chord);
// The bindings in effect, in the controls file's own format (a file to start from).
std::string controls_listing();

// Hands SDL the pad mappings of data/gamecontrollerdb.txt in the data tree and then of
// gamecontrollerdb.txt beside the controls file, so that the user's lines win.
void add_pad_mappings();

}  // namespace velmoor
