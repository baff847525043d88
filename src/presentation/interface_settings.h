// The interface settings file: the pictures drawn on objects.
#pragma once

#include "core/key_table.h"

namespace velmoor {

// Reads the interface settings file (INTERFACE_SFX_INI): the fight symbol and the quest marker.
void read_interface_settings();
// The keys of that file.
const key_table<>& interface_keys();

}  // namespace velmoor
